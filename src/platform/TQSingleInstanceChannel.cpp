#include "platform/TQSingleInstanceChannel.h"
#include "platform/TQDescriptor.h"

#include "platform/TQPrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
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

// A folder that is ours alone: a real directory (no link), owned by us, closed to group and others.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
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
        qWarning() << "TQSingleInstanceChannel: no private folder for the channel;" << own << "is not ours alone";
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

TQSingleInstanceChannel::TQSingleInstanceChannel(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

TQSingleInstanceChannel::~TQSingleInstanceChannel()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        TQDescriptor::close(m_lockFd);
}

bool TQSingleInstanceChannel::peerIsThisUser(const QLocalSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::getuid();
}

void TQSingleInstanceChannel::askRunningInstance()
{
    // The holder may be busy for a while: the request waits in the socket until it reads it.
    // The holder listens after it takes the lock (a launching program once its window is
    // shown), so a launch in between tries again.
    QLocalSocket socket;
    QElapsedTimer elapsed;
    elapsed.start();
    socket.connectToServer(m_name);
    while (!socket.waitForConnected(kConnectTimeoutMs) && elapsed.elapsed() < kReachTimeoutMs) {
        QEventLoop pause;
        QTimer::singleShot(kRetryMs, &pause, &QEventLoop::quit);
        pause.exec();
        socket.connectToServer(m_name);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        qWarning() << "TQSingleInstanceChannel: the running instance holds" << m_name << "but cannot be reached:"
                   << socket.errorString();
        return;
    }
    if (!peerIsThisUser(socket)) {
        qWarning() << "TQSingleInstanceChannel: the channel" << m_name << "is held by another user; not asked";
        return;
    }
    socket.write(kReopen);
    if (!socket.waitForBytesWritten(kConnectTimeoutMs)) {
        qWarning() << "TQSingleInstanceChannel: could not ask the running instance to reopen:" << socket.errorString();
        return;
    }
    // Its answer only tells the log whether it has come forward yet.
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64 && socket.waitForReadyRead(kConnectTimeoutMs))
        answer += socket.read(64 - answer.size());
    if (answer != kDone)
        qInfo() << "TQSingleInstanceChannel: the running instance has the request and will come forward when it can";
}

bool TQSingleInstanceChannel::becomePrimary(Listen when)
{
    if (m_server || m_lockFd >= 0)
        return true;
    if (m_name.isEmpty())
        return true; // no private place for a channel: run, unguarded
    const QByteArray lockPath = QFile::encodeName(m_name + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning() << "TQSingleInstanceChannel: cannot open the lock" << lockPath << std::strerror(errno);
        return true; // run, unguarded
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        TQDescriptor::close(fd);
        if (error == EWOULDBLOCK) {
            askRunningInstance();
            return false;
        }
        qWarning() << "TQSingleInstanceChannel: cannot lock" << lockPath << std::strerror(error);
        return true; // run, unguarded
    }
    m_lockFd = fd;
    if (when == Listen::Now)
        listen();
    return true;
}

void TQSingleInstanceChannel::startListening()
{
    if (m_lockFd >= 0 && !m_server)
        listen();
}

bool TQSingleInstanceChannel::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket under the name is one a dead instance left, or a stranger's.
    QLocalServer::removeServer(m_name);
    if (!server->listen(m_name)) {
        qWarning() << "TQSingleInstanceChannel: cannot listen on" << m_name << server->errorString();
        delete server;
        return false; // still the one instance; a later launch finds the lock and steps aside
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
    return true;
}

void TQSingleInstanceChannel::readRequest(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(64);
        if (line == kReopen) {
            socket->write(kDone);
            emit reopenRequested();
        }
    }
    // Anything else, or a request that never ends, is not ours.
    if (socket->bytesAvailable() > 64)
        socket->abort();
}
