#include "platform/TQSingleInstanceChannel.h"

#include "platform/PlatformLog.h"
#include "platform/TQPrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
const QByteArray kDone = QByteArrayLiteral("reopened\n");
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReachTimeoutMs = 5000;
constexpr int kRetryMs = 50;
// The longest request line, its newline included.
constexpr qsizetype kLineMax = 64;
// Answers a launch has not taken yet: past this much its next requests wait, unread.
constexpr qint64 kAnswersHeld = 4096;

// A folder that is ours alone: a real directory (no link), owned by us, closed to group and others.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

QString TQSingleInstanceChannel::channelFolder()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString own = QDir::cleanPath(cache + QStringLiteral("/" CW_BUNDLE_IDENTIFIER));
    TQPrivateFolder::make(own);
    if (!isPrivateFolder(own)) {
        qCWarning(cwPlatform) << "TQSingleInstanceChannel: no private folder for the channel;" << own
                              << "is not ours alone";
        return {};
    }
    return own;
}

QString TQSingleInstanceChannel::defaultName()
{
    const QString folder = channelFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray home = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/" CW_BUNDLE_IDENTIFIER "-") + QString::fromLatin1(home.left(16));
}

TQSingleInstanceChannel::TQSingleInstanceChannel(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
}

TQSingleInstanceChannel::~TQSingleInstanceChannel()
{
    // The name is given up while the lock is still ours: a next holder's socket stays.
    beginEnding();
}

bool TQSingleInstanceChannel::peerIsThisUser(const QLocalSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred
    {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::getuid();
}

TQSingleInstanceChannel::Lock TQSingleInstanceChannel::tryLock()
{
    const QByteArray lockPath = QFile::encodeName(m_name + QStringLiteral(".lock"));
    TQDescriptor::Owned lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.isValid()) {
        qCWarning(cwPlatform) << "TQSingleInstanceChannel: cannot open the lock" << lockPath << std::strerror(errno);
        return Lock::Unavailable;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            return Lock::Held;
        qCWarning(cwPlatform) << "TQSingleInstanceChannel: cannot lock" << lockPath << std::strerror(error);
        return Lock::Unavailable;
    }
    m_lock = std::move(lock);
    return Lock::Taken;
}

TQSingleInstanceChannel::Asked TQSingleInstanceChannel::askRunningInstance()
{
    // The holder may be busy for a while: the request waits in the socket until it reads it.
    // The holder listens after it takes the lock (a launching program once its window is
    // shown), and stops as it ends, so until it is reached, or its lock is free, this tries again.
    QElapsedTimer elapsed;
    elapsed.start();
    QString failure;
    bool waiting = false;
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            if (!peerIsThisUser(socket)) {
                qCWarning(cwPlatform) << "TQSingleInstanceChannel: the channel" << m_name
                                      << "is held by another user; not asked";
                return Asked::No;
            }
            socket.write(kReopen);
            // Its answer only tells the log whether it has come forward yet.
            QByteArray answer;
            while (!answer.contains('\n') && answer.size() < kLineMax && socket.waitForReadyRead(kConnectTimeoutMs))
                answer += socket.read(kLineMax - answer.size());
            if (answer == kDone)
                return Asked::Yes;
            if (socket.state() == QLocalSocket::ConnectedState) {
                qCInfo(cwPlatform) << "TQSingleInstanceChannel: the running instance has the request and will come "
                                      "forward when it can";
                return Asked::Yes;
            }
            // Hung up unanswered: it is ending.
        }
        failure = socket.errorString();
        const Lock lock = tryLock();
        if (lock == Lock::Taken)
            return Asked::HolderGone;
        if (lock == Lock::Unavailable || elapsed.elapsed() >= kReachTimeoutMs)
            break;
        if (!waiting) {
            waiting = true;
            qCInfo(cwPlatform) << "TQSingleInstanceChannel: the running instance does not answer yet; waiting for it";
        }
        pause(kRetryMs);
    }
    qCWarning(cwPlatform) << "TQSingleInstanceChannel: the running instance holds" << m_name
                          << "but cannot be reached:" << failure;
    return Asked::No;
}

bool TQSingleInstanceChannel::becomePrimary(Listen when)
{
    if (m_server || m_lock.isValid())
        return true;
    if (m_name.isEmpty())
        return true; // no private place for a channel: run, unguarded
    switch (tryLock()) {
    case Lock::Unavailable:
        return true; // run, unguarded
    case Lock::Held:
        if (askRunningInstance() != Asked::HolderGone)
            return false;
        break;
    case Lock::Taken:
        break;
    }
    if (when == Listen::Now)
        listen();
    return true;
}

void TQSingleInstanceChannel::startListening()
{
    if (m_lock.isValid() && !m_server)
        listen();
}

void TQSingleInstanceChannel::beginEnding()
{
    // The launches it holds, accepted or still waiting to be, are hung up on; the name goes
    // with it.
    delete m_server;
    m_server = nullptr;
}

bool TQSingleInstanceChannel::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket under the name is one a dead instance left, or a stranger's.
    QLocalServer::removeServer(m_name);
    if (!server->listen(m_name)) {
        qCWarning(cwPlatform) << "TQSingleInstanceChannel: cannot listen on" << m_name << server->errorString();
        delete server;
        return false; // still the one instance; a later launch finds the lock and steps aside
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            // What a launch sends is read a little at a time, as its answers are taken.
            socket->setReadBufferSize(kAnswersHeld);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { serve(socket); });
            serve(socket);
        }
    });
    return true;
}

void TQSingleInstanceChannel::serve(QLocalSocket *socket)
{
    int asked = 0;
    // A launch that is not taking its answers has its next requests wait until it does.
    while (socket->bytesToWrite() < kAnswersHeld) {
        const QByteArray head = socket->peek(kLineMax);
        const qsizetype end = head.indexOf('\n');
        if (end < 0) {
            // Anything else, or a request that never ends, is not ours.
            if (head.size() >= kLineMax)
                socket->abort();
            break;
        }
        if (socket->read(end + 1) != kReopen)
            continue;
        ++asked;
        // A launch that has hung up meanwhile is still heard.
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->write(kDone);
    }
    const QPointer<TQSingleInstanceChannel> alive(this);
    for (int i = 0; i < asked && alive; ++i)
        emit reopenRequested();
}
