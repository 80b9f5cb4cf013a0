#pragma once
#include "ServiceReply.h"
#include "ServiceRequest.h"
#include "slices/SliceCatalogue.h"
#include "slices/SliceServer.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <optional>

// The streamed-track part of the local service: track details, slice indexes and the free-trial
// list (answered through the API server's routes), and the slice files themselves (own server).
class SliceService : public QObject
{
    Q_OBJECT
public:
    explicit SliceService(QObject *parent = nullptr);

    // Starts the slice server on a free loopback port (or the given one).
    bool start(quint16 slicePort = 0);

    const SliceCatalogue &catalogue() const { return m_catalogue; }
    SliceServer &slices() { return m_server; }

    // API paths this module answers (without a leading "/").
    static QStringList paths();
    // The whole reply ({"result": {...}, "content": ...}) for a request envelope to one of paths(),
    // or nothing when the path is not ours.
    std::optional<QJsonObject> reply(const QString &path, const QJsonObject &envelope);
    // The same for the API server's request and reply types.
    std::optional<ServiceReply> route(const ServiceRequest &request);

    // "path id" of every API request answered here, in arrival order.
    QStringList requestLog() const;
    void clearRequestLog();

    // Makes the free-trial list answer with another code than "1".
    void setFreeTrialCode(const QString &code);
    // Makes the stream's slice index name this "baseUrl" (any text, a file:// one too); empty: its own.
    void setIndexBaseUrl(qint64 indexId, const QString &baseUrl);

signals:
    void requestAnswered(const QString &path, qint64 id);

private:
    static QJsonObject envelope(const QJsonValue &code, const QString &msg, const QJsonValue &content);

    SliceCatalogue m_catalogue;
    SliceServer m_server;
    mutable QMutex m_mutex;
    QStringList m_log;
    QString m_freeTrialCode = QStringLiteral("1");
    QHash<qint64, QString> m_baseUrls;
};
