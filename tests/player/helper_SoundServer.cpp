/*
 * Runs a PulseAudio daemon as a child process and steers it with pactl. start() launches it with
 * the recorder's socket and polls until it answers there; open() then has the running daemon
 * listen at the player's socket too. Both sockets and the runtime folder lie under dir_, so stop()
 * and start() bring a new server back at the same addresses, with the player's closed again until
 * the next open().
 */
#include "helper_SoundServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace soundserver {

namespace {
constexpr int kAnswerMs = 20000; // a loaded machine starts a daemon slowly
}

SoundServer::SoundServer(const QString &dir) : dir_(dir + QStringLiteral("/sound-server"))
{
    QDir().mkpath(dir_);
}

SoundServer::~SoundServer()
{
    stop();
}

QString SoundServer::unavailableReason()
{
    for (const char *tool : {"pulseaudio", "pactl", "parec"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (bash scripts/setup installs it)").arg(QLatin1String(tool));
    return {};
}

QString SoundServer::playerAddress() const
{
    return QStringLiteral("unix:") + dir_ + QStringLiteral("/player");
}

QString SoundServer::recorderAddress() const
{
    return QStringLiteral("unix:") + dir_ + QStringLiteral("/recorder");
}

bool SoundServer::pactl(const QStringList &arguments) const
{
    QProcess p;
    // Goes through the recorder's socket, so it works before open() as well; open() itself relies
    // on that.
    p.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + recorderAddress()} + arguments);
    return p.waitForFinished(kAnswerMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SoundServer::start()
{
    // A daemon still running is ended first, so the socket files removed next belong to nobody.
    stop();
    // What a daemon that was ended left behind.
    QFile::remove(dir_ + QStringLiteral("/player"));
    QFile::remove(dir_ + QStringLiteral("/recorder"));
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_ + QStringLiteral("/runtime"));
    // The daemon must not inherit the address of some other server that the test run was given.
    env.remove(QStringLiteral("PULSE_SERVER"));
    daemon_->setProcessEnvironment(env);
    // With -n the default startup script is skipped, so only the modules listed here are loaded.
    // The idle time of -1 keeps the daemon up while no client is connected.
    daemon_->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disallow-exit"), QStringLiteral("-n"),
                    QStringLiteral("--load=module-native-protocol-unix socket=%1/recorder auth-anonymous=1").arg(dir_),
                    QStringLiteral("--load=module-null-sink sink_name=cw_null"),
                    QStringLiteral("--load=module-always-sink")});
    if (!daemon_->waitForStarted(kAnswerMs))
        return false;
    // A daemon that dies ends the wait early, and the isRunning() after it turns that into false.
    // The socket file alone is not enough: pactl must get an answer through it.
    return QTest::qWaitFor(
               [this] {
                   return !isRunning()
                          || (QFileInfo::exists(dir_ + QStringLiteral("/recorder")) && pactl({QStringLiteral("info")}));
               },
               kAnswerMs)
           && isRunning();
}

bool SoundServer::open()
{
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-native-protocol-unix"),
                  QStringLiteral("socket=%1/player").arg(dir_), QStringLiteral("auth-anonymous=1")});
}

void SoundServer::stop()
{
    if (!daemon_)
        return;
    // The ended process object is kept until the next start(), so log() can still read its output.
    if (daemon_->state() != QProcess::NotRunning) {
        daemon_->terminate();
        if (!daemon_->waitForFinished(kAnswerMs)) {
            daemon_->kill();
            daemon_->waitForFinished(kAnswerMs);
        }
    }
}

bool SoundServer::isRunning() const
{
    return daemon_ && daemon_->state() == QProcess::Running;
}

QString SoundServer::log() const
{
    // Reading empties the buffer: a second call returns only what was logged since the first.
    return daemon_ ? QString::fromLocal8Bit(daemon_->readAll()) : QString();
}

} // namespace soundserver
