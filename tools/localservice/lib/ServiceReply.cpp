/*
 * Builds replies as compact JSON or raw bytes and parses a body back into an object; whatever a
 * builder leaves unset keeps the struct's defaults, status 200 and application/json.
 */
#include "ServiceReply.h"

#include <QJsonDocument>

ServiceReply ServiceReply::envelope(const QJsonValue &content, const QString &code)
{
    QJsonObject root{{QStringLiteral("result"), QJsonObject{{QStringLiteral("code"), code}}}};
    // Undefined content leaves the key out altogether, while a JSON null is still written as
    // "content":null, so callers can produce both shapes.
    if (!content.isUndefined())
        root.insert(QStringLiteral("content"), content);
    ServiceReply r;
    r.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return r;
}

ServiceReply ServiceReply::error(int status, const QString &code, const QString &message)
{
    QJsonObject root{{QStringLiteral("result"),
                      QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}},
                     {QStringLiteral("content"), QJsonObject{{QStringLiteral("error"), message}}}};
    ServiceReply r;
    r.status = status;
    r.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return r;
}

ServiceReply ServiceReply::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    ServiceReply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

QJsonObject ServiceReply::json() const
{
    return QJsonDocument::fromJson(body).object();
}
