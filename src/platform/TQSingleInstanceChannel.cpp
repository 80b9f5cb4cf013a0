#include "platform/TQSingleInstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
const QByteArray kDone = QByteArrayLiteral("reopened\n");
constexpr int kConnectTimeoutMs = 1000;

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
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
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

bool TQSingleInstanceChannel::askRunningInstance()
{
    // Whoever answers must be this user's instance and say it took the request. The wait runs
    // an event loop of its own (nothing else runs yet at launch), bounded by the time-out.
    QLocalSocket socket;
    QEventLoop loop;
    bool done = false;
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    QByteArray answer;
    bool foreign = false;
    connect(&socket, &QLocalSocket::connected, &loop, [&] {
        if (!peerIsThisUser(socket)) {
            foreign = true;
            finish();
            return;
        }
        socket.write(kReopen);
    });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        answer += socket.read(64 - answer.size());
        if (answer.contains('\n') || answer.size() >= 64)
            finish();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, finish);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, finish);
    QTimer::singleShot(kConnectTimeoutMs, &loop, finish);
    socket.connectToServer(m_name);
    if (!done && socket.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    const bool answered = answer == kDone;
    const QLocalSocket::LocalSocketError error = socket.error();
    socket.abort();
    if (foreign)
        qWarning() << "TQSingleInstanceChannel: the channel" << m_name << "is held by another user; ignored";
    else if (!answered && error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
        qWarning() << "TQSingleInstanceChannel: nothing acknowledged on" << m_name << "; taking it over";
    return answered;
}

bool TQSingleInstanceChannel::becomePrimary()
{
    if (m_server)
        return true;
    if (m_name.isEmpty())
        return true; // no private place for a channel: run, unguarded
    if (askRunningInstance())
        return false;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        // A socket left by an instance that died, or held by something that did not answer as
        // ours: nobody acknowledged above, so take the name over.
        QLocalServer::removeServer(m_name);
        if (!server->listen(m_name)) {
            qWarning() << "TQSingleInstanceChannel: cannot listen on" << m_name << server->errorString();
            delete server;
            // Run anyway; a later launch simply starts a second instance.
            return true;
        }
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
