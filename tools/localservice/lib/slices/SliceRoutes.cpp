/*
 * Copies the sliced qualities of the API catalogue into the slice server and redirects the API's
 * slice paths there. The streams are gathered inside the context callback and registered after it
 * returns, and the route then looks up the slice server's port for each request.
 */
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

#include "LocalService.h"
#include "ServiceReply.h"

#include <QJsonArray>

// The number is padded to four digits, so index 1101 and slice 0 give "1101-0000.flac".
QString SliceRoutes::sliceName(qint64 indexId, int slice)
{
    return QStringLiteral("%1-%2.flac").arg(indexId).arg(slice, 4, 10, QLatin1Char('0'));
}

int SliceRoutes::install(LocalService &service, SliceServer &slices)
{
    QList<SliceStream> streams;
    service.withContext([&streams](ServiceContext &ctx) {
        for (qint64 musicId : ctx.catalogue.allMusicIds()) {
            const ServiceCatalogue::Track t = ctx.catalogue.track(musicId);
            for (const QJsonValue &v : t.track.value(QStringLiteral("playModels")).toArray()) {
                const QJsonObject q = v.toObject();
                const QJsonObject s = q.value(QStringLiteral("slices")).toObject();
                // A quality without slice numbers is not streamed in slices and gets no stream.
                if (s.isEmpty())
                    continue;
                SliceStream st;
                st.indexId = q.value(QStringLiteral("indexId")).toVariant().toLongLong();
                st.musicId = musicId;
                st.sampleRate = s.value(QStringLiteral("sampleRate")).toInt(44100);
                st.sampleBit = s.value(QStringLiteral("sampleBit")).toInt(16);
                st.frameSize = s.value(QStringLiteral("frameSize")).toInt(4096);
                st.segmentSize = s.value(QStringLiteral("segmentSize")).toInt(32);
                const int segments = s.value(QStringLiteral("segments")).toInt(1);
                // Without an explicit length the last slice counts as full: 3 segments of 32
                // frames of 4096 make 393216 samples.
                st.samples = s.contains(QStringLiteral("samples"))
                                 ? s.value(QStringLiteral("samples")).toVariant().toLongLong()
                                 : qint64(segments) * st.segmentSize * st.frameSize;
                for (int i = 0; i < segments; ++i)
                    st.fixedNames << sliceName(st.indexId, i);
                streams << st;
            }
        }
    });
    for (const SliceStream &s : streams)
        slices.addStream(s);
    // The route keeps this pointer, so the slice server must outlive the service's use of the
    // route.
    SliceServer *target = &slices;
    service.addPrefixRoute(QStringLiteral("GET"), QStringLiteral("slices/"), [target](const ServiceRequest &q) {
        ServiceReply r = ServiceReply::raw(307, "text/plain", QByteArray());
        // The port is read per request, so the slice server may start listening after install.
        const QString to = QStringLiteral("http://127.0.0.1:%1/%2").arg(target->port()).arg(q.path);
        r.extraHeaders.append({"Location", to.toUtf8()});
        return r;
    });
    return int(streams.size());
}
