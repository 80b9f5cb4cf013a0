#pragma once
// What a route answers: status, content type and body, written to the socket by the server.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

struct ServiceReply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    // {"result":{"code":code},"content":content}
    static ServiceReply envelope(const QJsonValue &content, const QString &code = QStringLiteral("1"));
    // An error envelope with a readable message, for unknown paths and bad requests.
    static ServiceReply error(int status, const QString &code, const QString &message);
    static ServiceReply raw(int status, const QByteArray &contentType, const QByteArray &body);

    // The reply's JSON object, or an empty one when the body is not a JSON object.
    QJsonObject json() const;
};
