/*
 * Turns a finished transfer into either a JSON object or one HTTPError. The checks run from the
 * most specific cause to the most general, and the first that matches decides the code. The object
 * is written only when every check has passed.
 */
#include "net/HTTPReplyReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>

const QByteArrayList &HTTPReplyReader::acceptedContentTypes()
{
    static const QByteArrayList types{"application/json", "text/html", "text/json", "text/javascript", "text/plain"};
    return types;
}

bool HTTPReplyReader::isAcceptedContentType(const QByteArray &contentType)
{
    // Parameters and case are dropped: "Application/JSON; charset=utf-8" becomes
    // "application/json". An empty type still gives one empty part, which is not in the list.
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return acceptedContentTypes().contains(mediaType);
}

HTTPError HTTPReplyReader::read(const HTTPTransferResult &r, QJsonObject *reply)
{
    HTTPError e;
    e.httpStatus = r.httpStatus;
    e.networkError = r.networkError;
    e.body = r.body;
    // Tested before networkError, because the abort that ends a late transfer also sets a network
    // error.
    if (r.timedOut) {
        e.code = HTTPError::Timeout;
        e.description = QStringLiteral("The request timed out.");
        return e;
    }
    if (r.tooLarge) {
        e.code = HTTPError::TooLarge;
        e.description = QStringLiteral("The reply is larger than any the service sends; refused.");
        return e;
    }
    // Qt also reports a network error for a status such as 404, so the status goes first; 0 means
    // that no status arrived.
    if (r.httpStatus != 0 && (r.httpStatus < 200 || r.httpStatus > 299)) {
        e.code = HTTPError::HttpStatus;
        e.description = QStringLiteral("Request failed: HTTP status %1").arg(r.httpStatus);
        return e;
    }
    // Still reached after a good status, as when the connection drops halfway through a 200 reply.
    if (r.networkError != QNetworkReply::NoError) {
        e.code = HTTPError::Network;
        e.description = r.errorString;
        return e;
    }
    if (!isAcceptedContentType(r.contentType)) {
        e.code = HTTPError::ContentType;
        e.description =
            QStringLiteral("Request failed: unacceptable content-type: %1").arg(QString::fromLatin1(r.contentType));
        return e;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &pe);
    // Valid JSON with an array at the top is refused too.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        e.code = HTTPError::Parse;
        e.description = r.body.isEmpty() ? QStringLiteral("The reply is empty.")
                        : pe.error != QJsonParseError::NoError
                            ? QStringLiteral("The reply is not JSON: %1").arg(pe.errorString())
                            : QStringLiteral("The reply is not a JSON object.");
        return e;
    }
    *reply = doc.object();
    return {};
}
