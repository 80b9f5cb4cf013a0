/*
 * Answers the API side of the streamed tracks by matching a request path against three known
 * endpoints and building a JSON reply from the catalogue. An HTTP request enters through route(),
 * which hands path and envelope to reply() and serialises what comes back; an unknown path yields
 * nothing and leaves no trace. Segment index replies point the client at the slice server, or at a
 * base URL set for that stream. The mutex guards the settings and the request log, and is held
 * just long enough to copy or change them.
 */
#include "slices/SliceService.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kDetail = QStringLiteral("streaming/music/get_detail");
const QString kSegmentIndex = QStringLiteral("streaming/play/get_segment_index");
const QString kFreeTrial = QStringLiteral("streaming/free_trial/find_music");

// Drops every leading slash and one trailing "/v1/mac" (7 characters), so
// "/streaming/free_trial/find_music/v1/mac" compares equal to kFreeTrial.
QString normalised(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1String("/v1/mac")))
        path.chop(7);
    return path;
}
} // namespace

// The server keeps a pointer to m_catalogue, so that member must stay declared before m_server: it
// is then built first and destroyed last.
SliceService::SliceService(QObject *parent) : QObject(parent), m_server(&m_catalogue, this)
{
}

bool SliceService::start(quint16 slicePort)
{
    return m_server.listen(slicePort);
}

QStringList SliceService::paths()
{
    return {kDetail, kSegmentIndex, kFreeTrial};
}

// An undefined content leaves the key out altogether, while an empty object is still written. The
// code may be text ("1") or a number (1301), and clients see that difference.
QJsonObject SliceService::envelope(const QJsonValue &code, const QString &msg, const QJsonValue &content)
{
    QJsonObject reply{{"result", QJsonObject{{"code", code}, {"msg", msg}}}};
    if (!content.isUndefined())
        reply.insert(QStringLiteral("content"), content);
    return reply;
}

std::optional<QJsonObject> SliceService::reply(const QString &rawPath, const QJsonObject &request)
{
    const QString path = normalised(rawPath);
    const QJsonObject content = request.value(QStringLiteral("content")).toObject();
    QJsonObject out;
    qint64 id = 0;
    if (path == kDetail) {
        // Going through QVariant accepts the id as a JSON number or as text; a missing one becomes
        // 0.
        id = content.value(QStringLiteral("musicId")).toVariant().toLongLong();
        const SliceTrack *t = m_catalogue.track(id);
        out = t ? envelope(QStringLiteral("1"), QStringLiteral("success"), m_catalogue.detailContent(*t))
                : envelope(QStringLiteral("0"), QStringLiteral("没有这首歌"), QJsonValue::Undefined);
    } else if (path == kSegmentIndex) {
        id = content.value(QStringLiteral("indexId")).toVariant().toLongLong();
        const SliceStream *s = m_catalogue.stream(id);
        if (!s)
            out = envelope(QStringLiteral("0"), QStringLiteral("没有这个音频"), QJsonValue::Undefined);
        else if (s->musicId == SliceCatalogue::TrackDeviceLimit)
            out = envelope(1301, QStringLiteral("设备数量超过限制"), QJsonValue::Undefined);
        else if (s->musicId == SliceCatalogue::TrackBrokenIndex)
            // An error reply that still carries an (empty) content object.
            out = envelope(QStringLiteral("0"), QStringLiteral("服务器错误"), QJsonObject{});
        else {
            QString base;
            {
                QMutexLocker lock(&m_mutex);
                base = m_baseUrls.value(id);
            }
            out = envelope(QStringLiteral("1"), QStringLiteral("success"),
                           m_catalogue.segmentIndexContent(*s, base.isEmpty() ? m_server.baseUrl(s->indexId) : base));
        }
    } else if (path == kFreeTrial) {
        QString code;
        {
            QMutexLocker lock(&m_mutex);
            code = m_freeTrialCode;
        }
        QJsonArray items;
        for (qint64 musicId : m_catalogue.freeTrialMusicIds())
            if (const SliceTrack *t = m_catalogue.track(musicId))
                items.append(m_catalogue.freeTrialItem(*t));
        out = code == QLatin1String("1") ? envelope(code, QStringLiteral("success"), QJsonObject{{"items", items}})
                                         : envelope(code, QStringLiteral("获取失败"), QJsonValue::Undefined);
    } else {
        return std::nullopt;
    }
    {
        // Requests for unknown ids are logged too, and a free-trial request is logged with id 0.
        QMutexLocker lock(&m_mutex);
        m_log.append(QStringLiteral("%1 %2").arg(path).arg(id));
    }
    // Emitted after the lock is released, since a directly connected slot may call requestLog(),
    // which takes the same non-recursive mutex.
    emit requestAnswered(path, id);
    return out;
}

std::optional<ServiceReply> SliceService::route(const ServiceRequest &request)
{
    std::optional<QJsonObject> out = reply(request.endpoint.isEmpty() ? request.path : request.endpoint,
                                           request.envelope());
    if (!out)
        return std::nullopt;
    // Error envelopes also go out with status 200; the failure shows in result.code alone.
    return ServiceReply::raw(200, "application/json", QJsonDocument(*out).toJson(QJsonDocument::Compact));
}

QStringList SliceService::requestLog() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

void SliceService::clearRequestLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

void SliceService::setIndexBaseUrl(qint64 indexId, const QString &baseUrl)
{
    QMutexLocker lock(&m_mutex);
    if (baseUrl.isEmpty())
        m_baseUrls.remove(indexId);
    else
        m_baseUrls.insert(indexId, baseUrl);
}

void SliceService::setFreeTrialCode(const QString &code)
{
    QMutexLocker lock(&m_mutex);
    m_freeTrialCode = code;
}
