#include "platform/TQSingleInstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
constexpr int kConnectTimeoutMs = 1000;
} // namespace

QString TQSingleInstanceChannel::defaultName()
{
    const QByteArray home = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral(CW_BUNDLE_IDENTIFIER "-") + QString::fromLatin1(home.left(16));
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

bool TQSingleInstanceChannel::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kReopen);
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool TQSingleInstanceChannel::becomePrimary()
{
    if (m_server)
        return true;
    if (askRunningInstance())
        return false;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        // A socket file left by an instance that died: nobody answered above, so take it over.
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
        if (line == kReopen)
            emit reopenRequested();
    }
    // Anything else, or a request that never ends, is not ours.
    if (socket->bytesAvailable() > 64)
        socket->abort();
}
