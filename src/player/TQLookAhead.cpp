/*
 * Picks the queue entry that follows the track being read, fetches its slice index and hands the
 * result to the engine under a token. ask() starts the requests, fromSliceIndex() finishes them,
 * and answer() is the one way to the engine. What was fetched waits in m_futures until take()
 * collects it. A generation number, raised by forget(), lets answer() drop what was asked before.
 */
#include "player/TQLookAhead.h"

#include "foundation/ModelMapping.h"
#include "player/PlayerLog.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/engine/QXAudioEngine.h"

TQLookAhead::TQLookAhead(QXAudioEngine *engine, TQPlayListInstance *queue, TQPlaybackRequests requests, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_queue(queue)
    , m_requests(std::move(requests))
{
}

// A missing code, or text that is no number, gives 0, which is not the success code 1; "1301" and
// 1301 both give 1301.
int TQLookAhead::resultCode(const QJsonObject &reply)
{
    const QJsonValue c = reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("code"));
    return c.isString() ? c.toString().toInt() : c.toInt();
}

void TQLookAhead::answer(quint64 generation, quint64 token, const SliceInfoModelPtr &slices)
{
    if (generation != m_generation)
        return; // for a track that was stopped
    TQRoadTrack next;
    next.slices = slices;
    m_engine->putNext(next, token);
}

// An `after` with no kept look-ahead gives a null entry, and the queue then chooses from its
// current position. True means only that a request was made; its answer can still be none.
bool TQLookAhead::ask(quint64 token, quint64 after)
{
    const quint64 gen = m_generation;
    // The track being read may be a chained one not heard yet (not current yet): what follows is
    // chosen from it.
    const TQLocalMusicModelPtr entry = m_queue->futureSongAfter(m_futures.value(after).entry);
    // The engine gets its none here, before ask() returns.
    if (!entry || !entry->isStreamed()) {
        answer(gen, token, nullptr);
        return false;
    }
    auto none = [this, gen, token](const HTTPError &) { answer(gen, token, nullptr); };
    // With a music id the details come first, because the index id is taken from their chosen
    // quality; otherwise the entry's own index id serves.
    if (entry->musicId != 0) {
        m_requests.songDetail(
            entry->musicId,
            [this, gen, token, entry](const QJsonObject &reply) {
                if (gen != m_generation)
                    return;
                auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(reply.value(QStringLiteral("content")));
                // The same quality rule as a direct start.
                const TQStreamingplayModelsModelPtr q = d ? d->playableQuality() : nullptr;
                if (!q || q->indexId == 0) {
                    answer(gen, token, nullptr);
                    return;
                }
                m_nextSongMusicModel = d;
                fromSliceIndex(gen, token, q->indexId, entry, d);
            },
            none, this);
    } else {
        fromSliceIndex(gen, token, entry->indexId, entry, nullptr);
    }
    return true;
}

void TQLookAhead::fromSliceIndex(quint64 gen, quint64 token, qint64 indexId, const TQLocalMusicModelPtr &entry,
                                 const TQStreamingMusicModelPtr &details)
{
    m_requests.sliceIndex(
        indexId,
        [this, gen, token, indexId, entry, details](const QJsonObject &reply) {
            if (gen != m_generation)
                return;
            const int code = resultCode(reply);
            if (code == 1301) {
                emit deviceFull();
                answer(gen, token, nullptr);
                return;
            }
            SliceInfoModelPtr s = code == 1
                                      ? SliceInfoModel::modelWithDict(reply.value(QStringLiteral("content")).toObject(),
                                                                      indexId)
                                      : nullptr;
            // createSliceFilePaths() runs last, on a valid model only, and its failure counts as
            // no next track.
            if (!s || !s->isValid() || !s->createSliceFilePaths()) {
                answer(gen, token, nullptr);
                return;
            }
            // Kept before the engine is told, so that take(token), or an ask() chaining after this
            // token, finds it.
            m_futures.insert(token, Future{entry, details, s});
            // Behind the slices the playing track still needs.
            TQGlobalDownloadQueue::sharedInstance()->addASongToTail(s);
            answer(gen, token, s);
            // Missing details are fetched after the answer, so the chaining does not wait for
            // them.
            if (details)
                return;
            m_requests.songDetail(
                s->musicId,
                [this, token, musicId = s->musicId](const QJsonObject &r) {
                    auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(r.value(QStringLiteral("content")));
                    if (!d)
                        return;
                    m_nextSongMusicModel = d;
                    auto it = m_futures.find(token);
                    if (it != m_futures.end())
                        it->details = d;
                    else
                        emit detailsAfterChain(d, musicId);
                },
                [](const HTTPError &) {}, this);
        },
        [this, gen, token](const HTTPError &e) {
            qCDebug(cwPlayer) << "slice index request failed" << int(e.code);
            answer(gen, token, nullptr);
        },
        this);
}

// Relies on tokens that grow: with 4, 5 and 6 kept, take(5) returns 5, drops 4 and keeps 6. An
// unknown token returns an empty Future.
TQLookAhead::Future TQLookAhead::take(quint64 token)
{
    const Future f = m_futures.take(token);
    // A later one may be on its way already.
    m_futures.removeIf([token](const auto &it) { return it.key() < token; });
    return f;
}
