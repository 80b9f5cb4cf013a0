#include "platform/TQSingleInstanceChannel.h"
#include "platform/TQDescriptor.h"

#include "platform/TQPrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A folder that is ours alone: a real directory (no link), owned by us, closed to group and others.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// False when the path does not fit a unix socket address.
bool unixAddress(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// A connection to the socket at `path`, waiting at most `timeoutMs` for room in its queue (the
// holder is busy); blocking, with that time-out for sending and receiving too. Invalid, with
// `error` set, when it cannot be had.
TQDescriptor::Owned connectTo(const QByteArray &path, int timeoutMs, int &error)
{
    sockaddr_un address;
    if (!unixAddress(path, address)) {
        error = errno;
        return {};
    }
    TQDescriptor::Owned socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (socket.isValid() && ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)) == 0
        && ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0
        && ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
        return socket;
    error = errno;
    return {};
}

// A holder gone away gives an error here, not a signal that would end this process.
bool sendAll(int socket, QByteArrayView data)
{
    while (!data.isEmpty()) {
        const ssize_t sent = ::send(socket, data.data(), size_t(data.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data = data.sliced(sent);
    }
    return true;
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

// One accepted launch, read and answered until it hangs up. The notifiers go before the
// descriptor they watch.
struct TQSingleInstanceChannel::Connection : QObject
{
    Connection(TQDescriptor::Owned fd, QObject *parent)
        : QObject(parent)
        , socket(std::move(fd))
        , readable(socket.get(), QSocketNotifier::Read, this)
        , writable(socket.get(), QSocketNotifier::Write, this)
    {
        writable.setEnabled(false);
    }

    TQDescriptor::Owned socket;
    QSocketNotifier readable;
    QSocketNotifier writable;
    QByteArray input;  // the start of a line not yet ended
    QByteArray output; // answers the launch has not taken yet
};

TQSingleInstanceChannel::TQSingleInstanceChannel(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

TQSingleInstanceChannel::~TQSingleInstanceChannel()
{
    if (m_listener.isValid()) {
        m_accepting.reset();
        m_listener.reset();
        // The lock is still ours, and so is the name.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
}

// A bare name lies in the temporary folder, where Qt's local sockets look for one.
QString TQSingleInstanceChannel::socketPath() const
{
    if (m_name.startsWith(u'/'))
        return m_name;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + m_name;
}

bool TQSingleInstanceChannel::peerIsThisUser(int socket)
{
    if (socket < 0)
        return false;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::getuid();
}

void TQSingleInstanceChannel::askRunningInstance()
{
    // The holder may be busy for a while: the request waits in the socket until it reads it.
    // The holder listens after it takes the lock (a launching program once its window is
    // shown), so a launch in between tries again.
    const QByteArray path = QFile::encodeName(socketPath());
    QElapsedTimer elapsed;
    elapsed.start();
    int error = 0;
    TQDescriptor::Owned socket = connectTo(path, kConnectTimeoutMs, error);
    while (!socket.isValid() && elapsed.elapsed() < kReachTimeoutMs) {
        QEventLoop pause;
        QTimer::singleShot(kRetryMs, &pause, &QEventLoop::quit);
        pause.exec();
        socket = connectTo(path, kConnectTimeoutMs, error);
    }
    if (!socket.isValid()) {
        qWarning() << "TQSingleInstanceChannel: the running instance holds" << m_name << "but cannot be reached:"
                   << std::strerror(error);
        return;
    }
    if (!peerIsThisUser(socket.get())) {
        qWarning() << "TQSingleInstanceChannel: the channel" << m_name << "is held by another user; not asked";
        return;
    }
    if (!sendAll(socket.get(), kReopen)) {
        error = errno;
        qWarning() << "TQSingleInstanceChannel: could not ask the running instance to reopen:" << std::strerror(error);
        return;
    }
    // Its answer only tells the log whether it has come forward yet.
    QByteArray answer;
    char chunk[kLineMax];
    while (!answer.contains('\n') && answer.size() < kLineMax) {
        const ssize_t got = ::recv(socket.get(), chunk, size_t(kLineMax - answer.size()), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        answer.append(chunk, got);
    }
    if (answer != kDone)
        qInfo() << "TQSingleInstanceChannel: the running instance has the request and will come forward when it can";
}

bool TQSingleInstanceChannel::becomePrimary(Listen when)
{
    if (m_listener.isValid() || m_lock.isValid())
        return true;
    if (m_name.isEmpty())
        return true; // no private place for a channel: run, unguarded
    const QByteArray lockPath = QFile::encodeName(m_name + QStringLiteral(".lock"));
    TQDescriptor::Owned lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.isValid()) {
        qWarning() << "TQSingleInstanceChannel: cannot open the lock" << lockPath << std::strerror(errno);
        return true; // run, unguarded
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        lock.reset();
        if (error == EWOULDBLOCK) {
            askRunningInstance();
            return false;
        }
        qWarning() << "TQSingleInstanceChannel: cannot lock" << lockPath << std::strerror(error);
        return true; // run, unguarded
    }
    m_lock = std::move(lock);
    if (when == Listen::Now)
        listen();
    return true;
}

void TQSingleInstanceChannel::startListening()
{
    if (m_lock.isValid() && !m_listener.isValid())
        listen();
}

bool TQSingleInstanceChannel::listen()
{
    const QString path = socketPath();
    const QByteArray target = QFile::encodeName(path);
    // Bound in a private folder beside the name and closed to others there, then moved under
    // the name: nobody else can connect in between, and a launch that reaches the name finds
    // it listening.
    QTemporaryDir staging(QFileInfo(path).absolutePath() + u'/');
    const QByteArray bound = QFile::encodeName(staging.path() + QStringLiteral("/s"));
    TQDescriptor::Owned listener;
    const auto fail = [&](const char *step) {
        const int error = errno;
        qWarning() << "TQSingleInstanceChannel: cannot listen on" << m_name << step << std::strerror(error);
        return false; // still the one instance; a later launch finds the lock and steps aside
    };
    if (!staging.isValid())
        return fail("(no folder beside it)");
    sockaddr_un address, targetAddress;
    if (!unixAddress(bound, address) || !unixAddress(target, targetAddress))
        return fail("(name too long)");
    listener.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener.isValid())
        return fail("(socket)");
    if (::bind(listener.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return fail("(bind)");
    if (::listen(listener.get(), SOMAXCONN) != 0)
        return fail("(listen)");
    if (::chmod(bound.constData(), S_IRWXU) != 0)
        return fail("(chmod)");
    // We hold the lock: a socket under the name is one a dead instance left, or a stranger's.
    if (::unlink(target.constData()) != 0 && errno != ENOENT)
        return fail("(a file under the name stays)");
    if (::rename(bound.constData(), target.constData()) != 0)
        return fail("(rename)");
    m_listener = std::move(listener);
    m_accepting = std::make_unique<QSocketNotifier>(m_listener.get(), QSocketNotifier::Read, this);
    connect(m_accepting.get(), &QSocketNotifier::activated, this, &TQSingleInstanceChannel::acceptLaunches);
    return true;
}

void TQSingleInstanceChannel::acceptLaunches()
{
    for (;;) {
        TQDescriptor::Owned socket(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.isValid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left (or none to be had now: the notifier tells again)
        }
        if (!peerIsThisUser(socket.get()))
            continue; // closed as it goes
        auto *connection = new Connection(std::move(socket), this);
        connect(&connection->readable, &QSocketNotifier::activated, connection,
                [this, connection] { readRequest(connection); });
        connect(&connection->writable, &QSocketNotifier::activated, connection, [this, connection] {
            if (!sendAnswers(connection))
                hangUp(connection);
        });
    }
}

void TQSingleInstanceChannel::readRequest(Connection *connection)
{
    // A chunk at a time: a launch that keeps writing does not hold the event loop.
    char chunk[1024];
    const ssize_t got = ::recv(connection->socket.get(), chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0) {
        hangUp(connection);
        return;
    }
    QByteArray &input = connection->input;
    input.append(chunk, got);
    int asked = 0;
    for (qsizetype end = input.indexOf('\n'); end >= 0 && end < kLineMax; end = input.indexOf('\n')) {
        if (QByteArrayView(input).first(end + 1) == kReopen) {
            connection->output += kDone;
            ++asked;
        }
        input.remove(0, end + 1);
    }
    // Anything else, or a request that never ends, is not ours.
    if (!sendAnswers(connection) || input.size() > kLineMax)
        hangUp(connection);
    const QPointer<TQSingleInstanceChannel> alive(this);
    for (int i = 0; i < asked && alive; ++i)
        emit reopenRequested();
}

bool TQSingleInstanceChannel::sendAnswers(Connection *connection)
{
    QByteArray &output = connection->output;
    while (!output.isEmpty()) {
        const ssize_t sent = ::send(connection->socket.get(), output.constData(), size_t(output.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The launch is not taking its answers: hold them, and its next requests, until it does.
            connection->readable.setEnabled(false);
            connection->writable.setEnabled(true);
            return true;
        }
        if (sent < 0)
            return false; // it has gone
        output.remove(0, sent);
    }
    connection->writable.setEnabled(false);
    connection->readable.setEnabled(true);
    return true;
}

void TQSingleInstanceChannel::hangUp(Connection *connection)
{
    connection->readable.setEnabled(false);
    connection->writable.setEnabled(false);
    connection->socket.reset();
    connection->deleteLater();
}
