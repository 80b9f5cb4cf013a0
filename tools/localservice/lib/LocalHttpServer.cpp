/*
 * Bridges Qt's HTTP server and LocalServiceCore. handleRequest() copies what the core needs out of
 * the Qt request, gets back a reply together with any fault, and then drops the connection, waits,
 * or answers at once. write() puts the response on the socket by hand, status line and headers
 * included, and missingHandler() uses it too. The core is held as a bare pointer and isn't owned,
 * so it must outlive the server.
 */
#include "LocalHttpServer.h"

#include "LocalServiceCore.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The names are upper case, as in the routes' method strings such as "POST"; a method not listed
// becomes "UNKNOWN".
QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// The text only completes the status line. Clients act on the number, so a code missing here still
// works and reads "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer(LocalServiceCore *core, QObject *parent) : QAbstractHttpServer(parent), m_core(core)
{
}

bool LocalHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    ServiceRequest r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    // Routes are registered without a leading slash, as in "img/", so "/img/a" and "//img/a" both
    // have to become "img/a" to match.
    while (r.path.startsWith(QLatin1Char('/')))
        r.path.remove(0, 1);
    r.endpoint = ServiceRouter::endpointOf(r.path);
    // Kept percent-encoded so that an escaped "&" or "=" inside a value isn't mistaken for a
    // separator when the query is split.
    r.query = request.url().query(QUrl::FullyEncoded);
    r.headers = request.headers();
    r.body = request.body();
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &pe);
    // An empty body counts as not JSON. A body that fails to parse leaves `r.json` at its default,
    // but the raw bytes stay in `r.body` and the request still goes to the core.
    r.bodyIsJson = !r.body.isEmpty() && pe.error == QJsonParseError::NoError;
    if (doc.isObject())
        r.json = doc.object();
    else if (doc.isArray())
        r.json = doc.array();

    // A close fault takes precedence over a delay, and with either one the core has already
    // handled the request before the client notices anything.
    const LocalServiceCore::Outcome out = m_core->handle(r);
    // The server still uses this socket after we return, so act on it from the event loop.
    if (out.fault.closeConnection) {
        // The socket is also the timer's context object, so the call is dropped if the socket is
        // destroyed first. The same holds for the delayed write below.
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
    } else if (out.fault.delayMs > 0) {
        // Copied because `out` is gone by the time the timer fires.
        const ServiceReply reply = out.reply;
        QTimer::singleShot(out.fault.delayMs, socket, [socket, reply] { write(socket, reply); });
    } else {
        write(socket, out.reply);
    }
    // True tells Qt that the request was answered, here or later from the timer. Returning false
    // would send it to missingHandler() as well.
    return true;
}

void LocalHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    write(socket, ServiceReply::error(404, QStringLiteral("404"), QStringLiteral("no handler")));
}

void LocalHttpServer::write(QTcpSocket *socket, const ServiceReply &reply)
{
    // A client may hang up during a delay, and then there is nobody left to write to.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // The connection stays open after the reply, so this length is how the client knows where the
    // body ends.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n";
    for (const auto &h : reply.extraHeaders)
        head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    // Apart, so the socket keeps the body it is given instead of a copy of head and body.
    socket->write(head);
    socket->write(reply.body);
}
