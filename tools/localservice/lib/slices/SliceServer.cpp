/*
 * A small HTTP server on the loopback address that serves FLAC slices and can delay, hold, fail,
 * damage, throttle or cut off a reply. A connection passes from onNewConnection to onReadyRead,
 * which collects the request head, and on to answer, which uses up fault counts and builds a reply
 * that runs at once, after a timer or from releaseHeld. Whole, stalled and bad bodies go out
 * through a BodySender, paced by itself or, with a link rate set, by shapeLink. m_mutex guards
 * settings, faults, cache and counters, and is released before replies run or signals go out.
 */
#include "slices/SliceServer.h"
#include "slices/FlacSliceEncoder.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return "HTTP/1.1 200 OK\r\n";
    case 404:
        return "HTTP/1.1 404 Not Found\r\n";
    case 405:
        return "HTTP/1.1 405 Method Not Allowed\r\n";
    // Any status not listed above goes out as 500.
    default:
        return "HTTP/1.1 500 Internal Server Error\r\n";
    }
}

// A negative length sends no Content-Length: the body ends where the connection does.
QByteArray headers(int status, qint64 length, const QByteArray &type)
{
    QByteArray h = statusLine(status) + "Content-Type: " + type + "\r\n";
    if (length >= 0)
        h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    // Each connection carries one reply, so the client is told not to reuse it.
    return h + "Connection: close\r\n\r\n";
}

// What a misbehaving server or a portal in the way sends in place of a slice.
QByteArray badBody(SliceFault::Bad bad, const QByteArray &slice, qint64 oversizeBytes)
{
    switch (bad) {
    case SliceFault::Bad::Html:
        return "<!DOCTYPE html><html><head><title>Sign in</title></head>"
               "<body><p>Please sign in to use this network.</p></body></html>";
    case SliceFault::Bad::CutNoLength:
        return slice.left(slice.size() / 2);
    case SliceFault::Bad::Oversize:
        // A limit below the slice's own size adds no padding; a slice of 3000 bytes with a limit
        // of 10000 gets 7000 zeros.
        return slice + QByteArray(qMax<qint64>(0, oversizeBytes - slice.size()), '\0');
    case SliceFault::Bad::Garbled: {
        QByteArray b = slice;
        // Flips bits in every seventh byte of the middle third: in 9000 bytes, from 3000 up to but
        // not including 6000. The length and the first third stay as they were.
        for (qsizetype i = b.size() / 3; i < b.size() * 2 / 3; i += 7)
            b[i] = char(b[i] ^ 0x5a);
        return b;
    }
    case SliceFault::Bad::Endless:   // the sender goes on after it
    case SliceFault::Bad::OtherRate: // encoded by the caller
    case SliceFault::Bad::None:
        break;
    }
    return slice;
}

// Closes the connection once the socket has passed on all its bytes. With nothing left to write no
// bytesWritten signal would come, so that case closes directly.
void closeAfterWrite(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (socket->bytesToWrite() == 0)
        socket->disconnectFromHost();
    else
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
}

} // namespace

// Sends a body at no more than `rate` bytes a second (0: as fast as the peer reads), or, when
// endless, the body and then zeros until the peer goes away. Never more than a little ahead of
// what the socket has sent, so an endless body costs the server no memory. A sender on the
// server's link is given its share by the link instead. One that stalls stops after `stallAt`
// bytes and leaves the connection open, as does one killed by a black hole.
class BodySender : public QObject
{
public:
    static constexpr int kTickMs = 20;
    // 262144 bytes: new data is written only while fewer than this wait in the socket.
    static constexpr qint64 kAhead = 256 << 10;

    // The socket is the parent, so the sender is deleted with it and its raw pointer cannot
    // outlive the socket.
    BodySender(QTcpSocket *socket, QByteArray body, qint64 rate, bool endless, bool onLink, qint64 stallAt)
        : QObject(socket)
        , m_socket(socket)
        , m_body(std::move(body))
        , m_rate(rate)
        , m_endless(endless)
        , m_onLink(onLink)
        , m_stallAt(stallAt)
    {
        if (m_onLink)
            return; // the link gives its share each of its ticks
        if (m_rate > 0) {
            // At 100000 bytes a second each tick of 20 ms gives 2000 bytes.
            connect(&m_tick, &QTimer::timeout, this, [this] { give(m_rate * kTickMs / 1000); });
            m_tick.start(kTickMs);
            give(m_rate * kTickMs / 1000);
        } else {
            // Without a rate, each piece the socket sends makes room for the next; the call below
            // starts the chain.
            connect(socket, &QTcpSocket::bytesWritten, this, [this] { give(kAhead); });
            give(kAhead);
        }
    }

    // True while it has bytes to send and the connection takes them.
    bool wants() const
    {
        return !m_closing && !m_dead && m_socket->state() == QAbstractSocket::ConnectedState
               && m_socket->bytesToWrite() < kAhead;
    }
    // The most it takes in one tick of the link.
    qint64 tickCap() const { return m_rate > 0 ? std::max<qint64>(1, m_rate * kTickMs / 1000) : kAhead; }
    // Nothing more is sent, ever; the connection stays open.
    void kill()
    {
        // Stopping the timer is not enough: a sender without a rate is driven by bytesWritten, and
        // give checks this flag.
        m_dead = true;
        m_tick.stop();
    }

    // Sends up to `budget` bytes; returns those sent.
    qint64 give(qint64 budget)
    {
        if (m_closing || m_dead || m_socket->state() != QAbstractSocket::ConnectedState)
            return 0;
        // Rates under 50 bytes a second round down to 0 per tick; one byte at least keeps the body
        // moving.
        budget = qMax<qint64>(1, budget);
        qint64 given = 0;
        while (budget > 0 && m_socket->bytesToWrite() < kAhead) {
            qint64 n = 0;
            // Checked before anything is written, so a stalled body never reaches the close below.
            // With a body of 1000 bytes and a stall at 500, 500 bytes go out and the connection
            // stays open.
            if (m_stallAt >= 0 && m_sent >= m_stallAt) {
                kill();
                return given;
            }
            if (m_sent < m_body.size()) {
                n = qMin(budget, m_body.size() - m_sent);
                if (m_stallAt >= 0)
                    n = qMin(n, m_stallAt - m_sent);
                m_socket->write(m_body.constData() + m_sent, n);
            } else if (m_endless) {
                // Zeros are written in pieces of at most 64 KiB, however large the budget.
                n = qMin<qint64>(budget, 64 << 10);
                m_socket->write(QByteArray(n, '\0'));
            } else {
                break;
            }
            m_sent += n;
            given += n;
            budget -= n;
        }
        // The whole body has been handed over. m_closing stops later calls, so closeAfterWrite is
        // set up only once.
        if (!m_endless && m_sent >= m_body.size()) {
            m_closing = true;
            m_tick.stop();
            closeAfterWrite(m_socket);
        }
        return given;
    }

    QTcpSocket *socket() const { return m_socket; }

private:
    QTcpSocket *m_socket;
    QByteArray m_body;
    qint64 m_rate;
    bool m_endless;
    bool m_onLink;
    // Negative means the body does not stall.
    qint64 m_stallAt;
    // Bytes handed to the socket so far, padding included.
    qint64 m_sent = 0;
    bool m_closing = false;
    bool m_dead = false;
    QTimer m_tick;
};

// The catalogue may be null; then only streams from addStream are served. The link timer uses the
// senders' own tick length, which tickCap counts on, and does not run until addSender starts it.
SliceServer::SliceServer(const SliceCatalogue *catalogue, QObject *parent) : QObject(parent), m_catalogue(catalogue)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SliceServer::onNewConnection);
    m_link.setTimerType(Qt::PreciseTimer);
    m_link.setInterval(BodySender::kTickMs);
    connect(&m_link, &QTimer::timeout, this, &SliceServer::shapeLink);
}

SliceServer::~SliceServer() = default;

bool SliceServer::listen(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    // Kept because port 0 lets the system choose, and because the same port must be opened again
    // after an outage has closed it.
    m_listenPort = m_server.serverPort();
    return true;
}

quint16 SliceServer::port() const
{
    return m_listenPort;
}

QString SliceServer::baseUrl(qint64 indexId) const
{
    return QStringLiteral("http://127.0.0.1:%1/slices/%2/").arg(port()).arg(indexId);
}

void SliceServer::addStream(const SliceStream &stream)
{
    QMutexLocker lock(&m_mutex);
    // A stream added under a known index id replaces the earlier one.
    m_extra.insert_or_assign(stream.indexId, stream);
}

// Added streams come before the catalogue's, so one with the same index id hides the catalogue's.
// Returns null if neither knows the id.
const SliceStream *SliceServer::stream(qint64 indexId) const
{
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_extra.find(indexId);
        if (it != m_extra.end())
            return &it->second; // entries are never removed
    }
    return m_catalogue ? m_catalogue->stream(indexId) : nullptr;
}

void SliceServer::setFault(qint64 indexId, int slice, const SliceFault &fault)
{
    QMutexLocker lock(&m_mutex);
    // Replaces an earlier fault of the slice together with the counts it had left.
    m_faults.insert({indexId, slice}, fault);
}

// Also lets held requests go, which would otherwise wait for a separate releaseHeld. The lock ends
// first because releaseHeld takes it again.
void SliceServer::clearFaults()
{
    {
        QMutexLocker lock(&m_mutex);
        m_faults.clear();
    }
    releaseHeld();
}

void SliceServer::releaseHeld()
{
    // The replies are taken out under the lock and run after it, since each reply locks m_mutex
    // itself and would block forever.
    QList<std::function<void()>> held;
    {
        QMutexLocker lock(&m_mutex);
        held.swap(m_held);
    }
    for (const auto &reply : std::as_const(held))
        reply();
}

void SliceServer::setSliceDelayMs(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_sliceDelayMs = qMax(0, ms);
}

void SliceServer::setSliceRate(qint64 bytesPerSecond)
{
    QMutexLocker lock(&m_mutex);
    m_sliceRate = qMax<qint64>(0, bytesPerSecond);
}

void SliceServer::setLinkRate(qint64 bytesPerSecond)
{
    QMutexLocker lock(&m_mutex);
    // Replies that began on the link stay on it, and shapeLink reads the rate at each tick, so a
    // new value reaches those under way.
    m_linkRate = qMax<qint64>(0, bytesPerSecond);
}

void SliceServer::setOutage(Outage outage)
{
    // Sockets and senders belong to the server's thread. Called from another thread, this is
    // queued and returns before the outage takes effect.
    QMetaObject::invokeMethod(this, [this, outage] { applyOutage(outage); });
}

int SliceServer::connectionsHeld() const
{
    QMutexLocker lock(&m_mutex);
    return m_holeConnections;
}

void SliceServer::applyOutage(Outage outage)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_outage == outage)
            return;
        m_outage = outage;
    }
    // What is under way dies with the link, and stays dead after it.
    for (const QPointer<BodySender> &sender : std::as_const(m_senders)) {
        // The sender has already gone with its socket.
        if (!sender)
            continue;
        if (outage == Outage::Refused)
            sender->socket()->abort();
        else if (outage == Outage::BlackHole)
            sender->kill();
    }
    // A closed listener makes the system refuse new connections. Any other state opens the
    // remembered port again, so addresses already given out stay valid. In a black hole
    // connections must still be accepted.
    if (outage == Outage::Refused)
        m_server.close();
    else if (!m_server.isListening())
        m_server.listen(QHostAddress::LocalHost, m_listenPort);
}

void SliceServer::addSender(BodySender *sender)
{
    m_senders.removeAll(nullptr);
    m_senders.append(sender);
    // The clock starts afresh with the timer, so time without senders does not count as saved-up
    // budget.
    if (!m_link.isActive()) {
        m_linkClock.start();
        m_link.start();
    }
    // Gives the first bytes now instead of a tick later.
    shapeLink();
}

void SliceServer::shapeLink()
{
    m_senders.removeAll(nullptr);
    qint64 rate = 0;
    {
        QMutexLocker lock(&m_mutex);
        rate = m_linkRate;
    }
    QList<BodySender *> linked;
    for (const QPointer<BodySender> &s : std::as_const(m_senders))
        if (s && s->property("cwOnLink").toBool())
            linked << s.data();
    // With no sender on the link the timer stops; the next addSender starts it again.
    if (linked.isEmpty()) {
        m_link.stop();
        return;
    }
    // The budget of the time since the last tick, shared evenly; what one does not take goes to
    // the others.
    const qint64 elapsedMs = qMax<qint64>(1, m_linkClock.restart());
    // 1000000 bytes a second over 20 ms make 20000 bytes. Time is capped at 200 ms, so a long
    // pause cannot release more than 200000 at once.
    qint64 budget = rate * qMin<qint64>(elapsedMs, 200) / 1000;
    // With 20000 bytes and two senders, each is offered 10000; if one takes only 2000, the 8000
    // left are shared out in the next round among those that still want bytes.
    for (int round = 0; round < 3 && budget > 0; ++round) {
        QList<BodySender *> wanting;
        for (BodySender *s : std::as_const(linked))
            if (s->wants())
                wanting << s;
        if (wanting.isEmpty())
            break;
        const qint64 share = qMax<qint64>(1, budget / wanting.size());
        for (BodySender *s : std::as_const(wanting))
            budget -= s->give(qMin(share, s->tickCap()));
    }
}

// Encodes a slice on first use and keeps the bytes. The lock is not held while encoding, so other
// calls need not wait; two callers may then encode the same slice, and the later result replaces
// the earlier.
QByteArray SliceServer::sliceBytes(const SliceStream &stream, int slice)
{
    const QPair<qint64, int> key{stream.indexId, slice};
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return it.value();
    }
    const QByteArray bytes = FlacSliceEncoder::encode(stream, stream.sliceFirstFrame(slice),
                                                      stream.sliceFrameCount(slice));
    QMutexLocker lock(&m_mutex);
    m_cache.insert(key, bytes);
    return bytes;
}

QList<SliceServer::Hit> SliceServer::hits() const
{
    QMutexLocker lock(&m_mutex);
    return m_hits;
}

// Counts requests as they arrive, so a delayed or held one is already included, while hits lists
// it only once it is answered. A slice nobody asked for gives 0.
int SliceServer::timesAsked(qint64 indexId, int slice) const
{
    QMutexLocker lock(&m_mutex);
    return m_asked.value({indexId, slice});
}

void SliceServer::clearHits()
{
    QMutexLocker lock(&m_mutex);
    m_hits.clear();
    m_asked.clear();
    // The count of connections lost in a black hole starts over as well.
    m_holeConnections = 0;
}

void SliceServer::record(qint64 indexId, int slice, int status)
{
    {
        QMutexLocker lock(&m_mutex);
        m_hits.append({indexId, slice, status});
    }
    // Emitted after the lock is released, so a slot may call hits or timesAsked without blocking.
    // Status 0 stands for a reply that was cut or stalled.
    emit sliceRequested(indexId, slice, status);
}

void SliceServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        bool hole = false;
        {
            QMutexLocker lock(&m_mutex);
            hole = m_outage == Outage::BlackHole;
            if (hole)
                ++m_holeConnections;
        }
        // Taken, and never read or answered: the request is lost on the way.
        if (!hole)
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void SliceServer::onReadyRead(QTcpSocket *socket)
{
    // A request head may arrive in pieces; what came before is kept on the socket until the blank
    // line shows up.
    QByteArray buffer = socket->property("cwBuffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // A head that passes 16 KiB without a blank line ends the connection, which bounds the
        // buffer.
        if (buffer.size() > 16 * 1024)
            socket->abort();
        else
            socket->setProperty("cwBuffer", buffer);
        return;
    }
    socket->setProperty("cwBuffer", QByteArray());
    // One request is answered per connection; anything sent after it is ignored.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (requestLine.size() < 2 || (requestLine[0] != "GET" && requestLine[0] != "HEAD")) {
        socket->write(headers(405, 0, "text/plain"));
        closeAfterWrite(socket);
        return;
    }
    answer(socket, requestLine[1], requestLine[0] == "HEAD");
}

void SliceServer::answer(QTcpSocket *socket, const QByteArray &rawPath, bool head)
{
    // /slices/<indexId>/<name>
    const QList<QByteArray> parts = rawPath.split('?').first().split('/');
    const SliceStream *stream = nullptr;
    int slice = -1;
    // "/slices/1101/1101-0000.flac" splits into four parts, the first empty because of the leading
    // slash.
    if (parts.size() == 4 && parts[1] == "slices") {
        stream = this->stream(parts[2].toLongLong());
        if (stream) {
            const QStringList names = stream->names();
            // The position of the name in the stream's list is the slice number, -1 for an unknown
            // name.
            slice = int(names.indexOf(QString::fromUtf8(QByteArray::fromPercentEncoding(parts[3]))));
        }
    }
    if (!stream || slice < 0) {
        // Index -1 marks an unknown stream; a known stream with an unknown name keeps its id.
        record(stream ? stream->indexId : -1, -1, 404);
        socket->write(headers(404, 0, "text/plain"));
        closeAfterWrite(socket);
        return;
    }

    SliceFault fault;
    bool failNow = false, dropNow = false, badNow = false, holdNow = false, stallNow = false;
    int delayMs = 0;
    qint64 rate = 0;
    bool onLink = false;
    {
        QMutexLocker lock(&m_mutex);
        ++m_asked[{stream->indexId, slice}];
        delayMs = m_sliceDelayMs;
        rate = m_sliceRate;
        onLink = m_linkRate > 0;
        auto it = m_faults.find({stream->indexId, slice});
        if (it != m_faults.end()) {
            // Copied, so a later setFault or clearFaults does not change a reply that is still
            // waiting.
            fault = it.value();
            // Holding is separate from the chain below: one request can use up a hold and a
            // failure, and then fails when released.
            if (it->holdTimes > 0) {
                --it->holdTimes;
                holdNow = true;
            }
            // At most one of these applies per request, in this order. With failTimes 1 and
            // dropTimes 1 the first request gets failStatus, the second is cut off and the third
            // is answered whole.
            if (it->failTimes > 0) {
                --it->failTimes;
                failNow = true;
            } else if (it->dropTimes > 0) {
                --it->dropTimes;
                dropNow = true;
            } else if (it->stallTimes > 0) {
                --it->stallTimes;
                stallNow = true;
            } else if (it->badTimes > 0 && it->bad != SliceFault::Bad::None) {
                --it->badTimes;
                badNow = true;
            }
        }
    }
    const qint64 indexId = stream->indexId;
    const SliceStream streamCopy = *stream;
    QPointer<QTcpSocket> guard(socket);
    // Everything the reply needs is captured by value, as it may run long after this call. The
    // guard turns null if the client has gone and the socket was deleted.
    auto reply = [this, guard, streamCopy, indexId, slice, fault, failNow, dropNow, badNow, stallNow, head, rate,
                  onLink] {
        if (!guard)
            return;
        QTcpSocket *s = guard.data();
        // An outage that began while the reply waited: nothing comes, or the connection is cut.
        Outage outage = Outage::None;
        {
            QMutexLocker lock(&m_mutex);
            outage = m_outage;
        }
        if (outage == Outage::Refused)
            s->abort();
        if (outage != Outage::None)
            return;
        auto send = [this, s, rate, onLink](const QByteArray &body, bool endless, qint64 stallAt) {
            auto *sender = new BodySender(s, body, rate, endless, onLink, stallAt);
            // Must be set before addSender, whose call to shapeLink looks for it.
            sender->setProperty("cwOnLink", onLink);
            addSender(sender);
        };
        // Comes before sliceBytes, so a failed request encodes nothing.
        if (failNow) {
            record(indexId, slice, fault.failStatus);
            s->write(headers(fault.failStatus, 0, "text/plain"));
            closeAfterWrite(s);
            return;
        }
        const QByteArray body = sliceBytes(streamCopy, slice);
        if (dropNow) {
            record(indexId, slice, 0);
            // The headers promise the full length, so the client can tell that the body is short.
            s->write(headers(200, body.size(), "audio/flac"));
            s->write(body.left(body.size() / 2));
            // abort throws away unsent bytes, so what is buffered is pushed out first.
            s->flush();
            s->abort();
            return;
        }
        if (badNow) {
            record(indexId, slice, 200);
            SliceStream other = streamCopy;
            // A stream at 48000 Hz is encoded at 44100, any other at 48000.
            other.sampleRate = streamCopy.sampleRate == 48000 ? 44100 : 48000;
            const QByteArray bad = fault.bad == SliceFault::Bad::OtherRate
                                       ? FlacSliceEncoder::encode(other, other.sliceFirstFrame(slice),
                                                                  other.sliceFrameCount(slice))
                                       : badBody(fault.bad, body, fault.oversizeBytes);
            // The remaining kinds send no length, so their body lasts until the connection closes.
            const bool withLength = fault.bad == SliceFault::Bad::Html || fault.bad == SliceFault::Bad::Garbled
                                    || fault.bad == SliceFault::Bad::OtherRate;
            s->write(headers(200, withLength ? bad.size() : -1,
                             fault.bad == SliceFault::Bad::Html ? "text/html" : "audio/flac"));
            // A HEAD request gets the same headers and no body.
            if (head)
                closeAfterWrite(s);
            else
                send(bad, fault.bad == SliceFault::Bad::Endless, -1);
            return;
        }
        record(indexId, slice, stallNow ? 0 : 200);
        s->write(headers(200, body.size(), "audio/flac"));
        if (head)
            closeAfterWrite(s);
        else
            send(body, false, stallNow ? body.size() / 2 : -1);
    };
    // The general delay and the fault's own add up: 200 ms and 300 ms make 500 ms.
    delayMs += fault.delayMs;
    // A held reply skips the delay and runs as soon as it is released.
    if (holdNow) {
        QMutexLocker lock(&m_mutex);
        m_held.append(reply);
    } else if (delayMs > 0) {
        // With the server as context, the timer's reply is dropped if the server is destroyed
        // first.
        QTimer::singleShot(delayMs, this, reply);
    } else {
        reply();
    }
}
