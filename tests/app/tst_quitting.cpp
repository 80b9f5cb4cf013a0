// Ending the program while a local file it was asked to play cannot be opened. The program runs as
// it does for a user, through its own main function in a process of its own. The first queued
// file's opens wait until the test lets go, while looking at its size and kind answers at once:
// the test holds a lease on it, or serves it from a file system of its own that takes opens and
// never answers them.
#include "DeviceSkip.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"
#include "helper_SoundServer.h"
#include "helper_StalledMount.h"

#include "app/AppDelegate.h"
#include "foundation/TQUserManager.h"
#include "library/TQLocalHiresManager.h"
#include "platform/NSApplicationMain.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// How soon the program ends once asked: the aim, and the bound a loaded machine keeps to (a
// process waits for a processor there for a second and more). A program that waited for the
// open would last as long as the test holds it, to the end of the case.
constexpr qint64 kEndAimMs = 1000;
constexpr qint64 kEndBoundMs = 3000;

const char kProgramMode[] = "--as-the-program";
// The program then holds its ending until it is told to go on, as a long last write would.
const char kHoldEnding[] = "--hold-ending";
// The program plays to the sound server PULSE_SERVER names, and says each status of its engine.
const char kRealOutput[] = "--real-output";

// What the program tells the test, a line at a time, told apart from what it logs.
const QByteArray kSaid = QByteArrayLiteral("said: ");
void say(const QByteArray &line)
{
    std::fputs((kSaid + line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The program's own delegate, which also plays the files it was given once its window is up,
// says so, and takes orders on its standard input as a user would give them.
class PlayingDelegate : public AppDelegate
{
public:
    PlayingDelegate(QStringList files, bool holdEnding, bool sayStatus)
        : m_files(std::move(files))
        , m_holdEnding(holdEnding)
        , m_sayStatus(sayStatus)
    {
    }

    void applicationDidFinishLaunching() override
    {
        AppDelegate::applicationDidFinishLaunching();
        if (m_sayStatus)
            QObject::connect(
                TQPlayerVC::shared()->player(), &QXAudioEngine::statusChanged, TQPlayerVC::shared(),
                [](quint64 s) { say("status " + QByteArray::number(s)); }, Qt::QueuedConnection);
        // What the last run left: its queue and its volume.
        say("window " + QByteArray::number(TQPlayListInstance::sharedInstance()->songsArr().size()) + ' '
            + QByteArray::number(TQUserManager::shared()->getVolumn()));
        m_orders = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_orders.get(), &QSocketNotifier::activated, [this] {
            if (!readOrders())
                m_orders->setEnabled(false);
            for (QByteArray order; !(order = nextOrder()).isNull();)
                obey(order);
        });
        QList<TQLocalMusicModelPtr> queue;
        for (const QString &file : std::as_const(m_files)) {
            auto entry = std::make_shared<TQLocalMusicModel>();
            entry->url = TQLocalHiresManager::urlText(file);
            entry->title = QFileInfo(file).baseName();
            queue.append(entry);
        }
        if (!queue.isEmpty())
            TQPlayListInstance::sharedInstance()->addSongs(queue, 0, true);
    }

    void applicationWillTerminate() override
    {
        say("ending");
        if (m_holdEnding) {
            QByteArray order;
            while ((order = nextOrder()) != "go" && (!order.isNull() || readOrders())) {
            }
        }
        AppDelegate::applicationWillTerminate();
    }

private:
    // False once the test has closed its end.
    bool readOrders()
    {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (got <= 0)
            return false;
        m_input.append(chunk, got);
        return true;
    }
    // The next whole order read, or null.
    QByteArray nextOrder()
    {
        const qsizetype end = m_input.indexOf('\n');
        if (end < 0)
            return {};
        const QByteArray order = m_input.left(end);
        m_input.remove(0, end + 1);
        return order;
    }
    void obey(const QByteArray &order)
    {
        if (order.startsWith("volume ")) {
            TQUserManager::shared()->saveVolumn(order.mid(7).toFloat());
            say("volume set");
        } else if (order == "close") {
            mainWindowController->window()->close();
        }
    }

    QStringList m_files;
    bool m_holdEnding;
    bool m_sayStatus;
    std::unique_ptr<QSocketNotifier> m_orders;
    QByteArray m_input;
};

int runAsTheProgram(int argc, char *argv[])
{
    QStringList files;
    bool holdEnding = false;
    bool realOutput = false;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], kHoldEnding) == 0)
            holdEnding = true;
        else if (qstrcmp(argv[i], kRealOutput) == 0)
            realOutput = true;
        else
            files.append(QString::fromLocal8Bit(argv[i]));
    }
    // Else no sound server is asked for: the sound goes nowhere, at the pace of a device.
    if (!realOutput) {
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    }
    int programArgc = 1;
    return NSApplicationMain(programArgc, argv, [files, holdEnding, realOutput] {
        return std::make_unique<PlayingDelegate>(files, holdEnding, realOutput);
    });
}

// A run of the program; its lines (what it says and what it logs) as they come.
class Program : public QObject
{
public:
    // With `soundServer`, it plays there (its address, for PULSE_SERVER) and says its statuses.
    explicit Program(const QStringList &files = {}, bool holdEnding = false, const QString &soundServer = {})
    {
        connect(&process, &QProcess::readyReadStandardOutput, this, [this] {
            while (process.canReadLine())
                lines.append(process.readLine().trimmed());
        });
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{QString::fromLatin1(kProgramMode)};
        if (holdEnding)
            arguments.append(QString::fromLatin1(kHoldEnding));
        if (!soundServer.isEmpty()) {
            arguments.append(QString::fromLatin1(kRealOutput));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PULSE_SERVER"), soundServer);
            process.setProcessEnvironment(env);
        }
        process.start(QCoreApplication::applicationFilePath(), arguments + files);
    }
    ~Program() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The first thing said that begins with `start`, once it has come; empty before.
    QByteArray said(const QByteArray &start) const
    {
        for (const QByteArray &l : lines)
            if (l.startsWith(kSaid + start))
                return l.mid(kSaid.size());
        return {};
    }
    // The place of the first `what` said after place `from` (-1: from the start); -1 when not yet.
    qsizetype saidAt(const QByteArray &what, qsizetype from = -1) const
    {
        for (qsizetype i = from + 1; i < lines.size(); ++i)
            if (lines.at(i) == kSaid + what)
                return i;
        return -1;
    }
    bool logged(const QByteArray &text) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QByteArray &l) { return l.contains(text); });
    }
    void order(const QByteArray &what) { process.write(what + '\n'); }

    QProcess process;
    QList<QByteArray> lines;
};

// While it is held, an open of the file by anyone else waits (for the system's break time, or
// until it is let go of); its size and kind are still looked at without waiting.
class HeldFile
{
public:
    explicit HeldFile(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // The system tells the holder of a breaking lease by a signal that would end this test.
        std::signal(SIGIO, SIG_IGN);
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~HeldFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isHeld() const { return m_held; }
    // Someone is waiting in an open of the file.
    bool isWaitedFor() const { return ::fcntl(m_fd, F_GETLEASE) == F_RDLCK; }

private:
    int m_fd;
    bool m_held = false;
};

} // namespace

class QuittingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_stuck = m_dir.filePath(QStringLiteral("held.flac"));
        m_good = m_dir.filePath(QStringLiteral("good.flac"));
        QVERIFY(fixtures::writeFlacWithComments(m_good, 10, {"TITLE=good"}));
        QVERIFY(QFile::copy(m_good, m_stuck));
    }

    // The user closes the window, or the system asks the program to end, while the open of the
    // first queued file waits (held by a lease, which ends with the waiting thread, or on a mount
    // that does not answer, which the system waits out): the program ends at once, having stored
    // what it had to. A launch while it ends gets no window of its own until it has ended; then
    // it takes over, with the queue and the settings the program left.
    void endsAtOnceWhileAnOpenWaits_data()
    {
        QTest::addColumn<bool>("onMount");
        QTest::addColumn<int>("signal");               // the request to end; none: its window is closed
        QTest::addColumn<bool>("launchedWhileEnding"); // its ending then held until the launch waits
        QTest::addColumn<QByteArray>("volume");        // changed at the last moment
        QTest::newRow("its window closed") << false << 0 << false << QByteArray("0.42");
        QTest::newRow("told to end") << false << SIGTERM << false << QByteArray("0.37");
        QTest::newRow("its terminal hung up") << false << SIGHUP << false << QByteArray("0.31");
        QTest::newRow("its window closed, on a mount") << true << 0 << false << QByteArray("0.33");
        QTest::newRow("told to end, on a mount") << true << SIGTERM << false << QByteArray("0.25");
        QTest::newRow("its window closed, launched again as it ends") << false << 0 << true << QByteArray("0.29");
        QTest::newRow("interrupted, launched again as it ends") << false << SIGINT << true << QByteArray("0.21");
    }
    void endsAtOnceWhileAnOpenWaits()
    {
        QFETCH(bool, onMount);
        QFETCH(int, signal);
        QFETCH(bool, launchedWhileEnding);
        QFETCH(QByteArray, volume);
        std::unique_ptr<HeldFile> held;
        std::unique_ptr<StalledMount> mount;
        QString stuck = m_stuck;
        if (onMount) {
            const QString folder = m_dir.filePath(QStringLiteral("mount-%1").arg(QTest::currentDataTag()));
            QVERIFY(QDir().mkpath(folder));
            QFile good(m_good);
            QVERIFY(good.open(QIODevice::ReadOnly));
            mount = std::make_unique<StalledMount>(folder, std::vector<std::pair<QString, QByteArray>>{
                                                               {QStringLiteral("stalled.flac"), good.readAll()}});
            if (!mount->isMounted())
                QSKIP("no right to mount a file system of the test's own");
            stuck = mount->path(QStringLiteral("stalled.flac"));
        } else {
            held = std::make_unique<HeldFile>(m_stuck);
            if (!held->isHeld())
                QSKIP("this file system grants no leases");
        }
        Program first({stuck, m_good}, launchedWhileEnding);
        // Whatever a check finds, what waits is let go before the program is reaped.
        const auto letGo = qScopeGuard([&] {
            mount.reset();
            held.reset();
        });
        QTRY_VERIFY_WITH_TIMEOUT(!first.said("window").isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(onMount ? mount->waitingOpens() > 0 : held->isWaitedFor(), 10000);
        first.order("volume " + volume);
        QTRY_VERIFY(!first.said("volume set").isEmpty());

        QSignalSpy ended(&first.process, &QProcess::finished);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        if (signal)
            ::kill(pid_t(first.process.processId()), signal);
        else
            first.order("close");
        std::unique_ptr<Program> second;
        bool windowsAtOnce = false;
        if (launchedWhileEnding) {
            QTRY_VERIFY(!first.said("ending").isEmpty());
            second = std::make_unique<Program>();
            connect(&second->process, &QProcess::readyReadStandardOutput, this, [&] {
                windowsAtOnce = windowsAtOnce
                                || (!second->said("window").isEmpty() && first.process.state() != QProcess::NotRunning);
            });
            QTRY_VERIFY_WITH_TIMEOUT(second->logged("does not answer yet")
                                         || second->process.state() == QProcess::NotRunning,
                                     20000);
            QVERIFY2(second->process.state() != QProcess::NotRunning, "the launch stepped aside for a program ending");
            first.order("go");
        }
        QVERIFY2(ended.wait(10000) || !ended.isEmpty(), "still running 10 s after it was asked to end");
        const qint64 endedAfter = sinceAsked.elapsed();
        QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process.exitCode(), 0);
        if (!launchedWhileEnding) {
            qInfo("the program ended %lld ms after it was asked to (aim %lld)", endedAfter, kEndAimMs);
            QVERIFY2(endedAfter < kEndBoundMs, qPrintable(QString::number(endedAfter)));
            second = std::make_unique<Program>();
        }

        QTRY_VERIFY_WITH_TIMEOUT(!second->said("window").isEmpty(), 20000);
        QVERIFY(!windowsAtOnce);
        QCOMPARE(second->said("window"), "window 2 " + volume);
        QSignalSpy secondEnded(&second->process, &QProcess::finished);
        second->order("close");
        QVERIFY(secondEnded.wait(10000));
        QCOMPARE(second->process.exitCode(), 0);
    }

    // Told to end while a file plays to the sound server, while it waits for a server that is not
    // there, and while it waits for one that has gone: it ends at once, every time.
    void endsAtOnceWhateverTheSoundServer_data()
    {
        QTest::addColumn<int>("server"); // 0: none at all, 1: there, 2: there, then gone
        QTest::newRow("no sound server") << 0;
        QTest::newRow("playing") << 1;
        QTest::newRow("sound server gone") << 2;
    }
    void endsAtOnceWhateverTheSoundServer()
    {
        QFETCH(int, server);
        const QString why = soundserver::SoundServer::unavailableReason();
        CW_SKIP_WITHOUT_DEVICE(why);
        soundserver::SoundServer sound(m_dir.path());
        if (server > 0) {
            QVERIFY2(sound.start(), qPrintable(sound.log()));
            QVERIFY(sound.open());
        }
        Program program({m_good}, false, sound.playerAddress());
        const qsizetype playing = [&] {
            qsizetype at = -1;
            (void)QTest::qWaitFor([&] { return (at = program.saidAt("status 1")) >= 0; }, 20000);
            return at;
        }();
        QVERIFY2(playing >= 0, program.lines.join('\n').right(2000).constData());
        if (server != 1) {
            if (server == 2)
                sound.stop();
            QTRY_VERIFY_WITH_TIMEOUT(program.saidAt("status 2", playing) >= 0, 10000);
        }
        QSignalSpy ended(&program.process, &QProcess::finished);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        ::kill(pid_t(program.process.processId()), SIGTERM);
        QVERIFY2(ended.wait(10000) || !ended.isEmpty(), "still running 10 s after it was asked to end");
        const qint64 endedAfter = sinceAsked.elapsed();
        qInfo("the program ended %lld ms after it was asked to (aim %lld)", endedAfter, kEndAimMs);
        QVERIFY2(endedAfter < kEndBoundMs, qPrintable(QString::number(endedAfter)));
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
    }

private:
    QTemporaryDir m_dir{cwtest::testHome() + QStringLiteral("/music-XXXXXX")};
    QString m_stuck;
    QString m_good;
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kProgramMode) == 0)
        return runAsTheProgram(argc, argv);
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QuittingTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return cwtest::runTests(&tc, argc, argv);
}

#include "tst_quitting.moc"
