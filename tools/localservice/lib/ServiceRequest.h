#pragma once
// One request as the local service received it, kept in its log for tests to read back.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

struct ServiceRequest
{
    QString method;   // "GET", "POST", ...
    QString path;     // URL path without the leading "/", e.g. "streaming/home/get/v1/mac"
    QString endpoint; // path without the "/v1/mac" suffix, e.g. "streaming/home/get"
    QString query;    // raw query string, empty when none
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonValue json; // parsed body; undefined when the body is not JSON
    bool bodyIsJson = false;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    QJsonObject envelope() const { return json.toObject(); }
    QJsonObject envelopeHeader() const { return envelope().value(QStringLiteral("header")).toObject(); }
    bool hasContent() const { return envelope().contains(QStringLiteral("content")); }
    QJsonObject content() const { return envelope().value(QStringLiteral("content")).toObject(); }
    QString coraWaveId() const { return envelopeHeader().value(QStringLiteral("coraWaveId")).toString(); }
    QString imei() const { return envelopeHeader().value(QStringLiteral("imei")).toString(); }
};
