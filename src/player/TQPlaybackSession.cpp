#include "player/TQPlaybackSession.h"
#include "platform/TQLongLived.h"

#include "db/TQDBHelper.h"
#include "db/TQRecentListDB.h"
#include "foundation/ModelMapping.h"
#include "platform/TQFilePath.h"
#include "player/PlayerLog.h"
#include "player/TQFreeTrialSongModel.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLookAhead.h"
#include "player/TQPlayListInstance.h"
#include "player/engine/QXAudioEngine.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>
#include <algorithm>
#include <mutex>

TQPlaybackSession::TQPlaybackSession(TQPlayListInstance *queue, QXAudioEngine *engine, TQPlaybackRequests requests,
                                     QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_engine(engine)
    , m_requests(std::move(requests))
    , m_progress(this, [this] { progressMove(); })
{
    m_engine->setParent(this);
    m_retryTimer.setSingleShot(true);
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &TQPlaybackSession::stepsPaused);
    connect(&m_retryTimer, &QTimer::timeout, this, &TQPlaybackSession::retryStart);
    m_lookAhead = new TQLookAhead(m_engine, m_queue, m_requests, this);
    connect(m_lookAhead, &TQLookAhead::deviceFull, this, &TQPlaybackSession::deviceFull);
    // Details that came after their track was heard: the track heard had none.
    connect(m_lookAhead, &TQLookAhead::detailsAfterChain, this,
            [this](const TQStreamingMusicModelPtr &d, qint64 musicId) {
                if (m_localMusicModel && m_musicModel == nullptr)
                    m_musicModel = d;
                recentDetailsCame(musicId, d);
            });
    // The engine tells on this thread, and only of its current road.
    connect(m_engine, &QXAudioEngine::statusChanged, this, &TQPlaybackSession::handleStatusChanged);
    connect(m_engine, &QXAudioEngine::durationChanged, this, &TQPlaybackSession::durationChanged);
    connect(m_engine, &QXAudioEngine::nextWanted, this, &TQPlaybackSession::lookAhead);
    // Checked already against later starts and stops.
    connect(m_engine, &QXAudioEngine::trackEnded, this, [this] { playNext(false); });
    connect(m_engine, &QXAudioEngine::nextHeard, this, &TQPlaybackSession::nextHeard);
    connect(m_engine, &QXAudioEngine::trackUnplayable, this, &TQPlaybackSession::skipUnplayable);
    // The look-ahead's track cannot be had: passed over when its turn comes, without asking again.
    connect(m_engine, &QXAudioEngine::nextGivenUp, this, [this](quint64 token) {
        if (TQLocalMusicModelPtr e = m_lookAhead->take(token).entry)
            m_givenUpAhead = e;
    });
    connect(m_queue, &TQPlayListInstance::playRequested, this, &TQPlaybackSession::playLocalMusic);
}

TQPlaybackSession::~TQPlaybackSession()
{
    stopTimer();
}

namespace {
// Never deleted: it lives as long as the application.
TQPlaybackSession *createSession(TQPlayListInstance *queue)
{
    auto *session = new TQPlaybackSession(queue, new QXAudioEngine, TQPlaybackRequests::service());
    if (QCoreApplication *app = QCoreApplication::instance())
        session->moveToThread(app->thread());
    return session;
}
} // namespace

TQPlaybackSession *TQPlaybackSession::make(TQPlayListInstance *queue)
{
    return TQLongLived<TQPlaybackSession>::make([queue] { return createSession(queue); });
}

TQPlaybackSession *TQPlaybackSession::shared()
{
    return TQLongLived<TQPlaybackSession>::get("TQPlaybackSession",
                                               [] { return createSession(TQPlayListInstance::sharedInstance()); });
}

// --- Starting a track ---

void TQPlaybackSession::playLocalMusic(const TQLocalMusicModelPtr &entry)
{
    // Tried again after a failure to reach the service only when continuous play started it.
    const bool continuing = std::exchange(m_continuing, false);
    const bool retrying = std::exchange(m_retrying, false);
    m_stepped.reset();
    if (!retrying)
        m_retry = Retry{continuing ? entry : nullptr, 0};
    m_retryTimer.stop();
    stopEngine();
    if (!entry)
        return;
    const bool skipping = m_skipping;
    m_skipping = false;
    if (!skipping)
        m_missingTried.clear();
    m_localMusicModel = entry;
    ++m_start;
    if (std::exchange(m_givenUpAhead, nullptr) == entry) {
        skipUnplayable();
        return;
    }
    if (entry->isStreamed()) {
        if (!m_requests.loggedIn()) {
            emit alertWanted(QStringLiteral("请登录！"));
            return;
        }
        if (entry->indexId != 0)
            fetchSliceIndex(entry->indexId, false);
        else
            fetchDetails(entry->musicId);
        return;
    }
    m_queue->noteStarted(entry);
    // The file is looked at off this thread: a FIFO, a device or a stalled drive never holds
    // the window. A later start drops the answer.
    const quint64 start = m_start;
    // A record of the library's lists carries no cover bytes (they are read as they are shown):
    // the bar takes the file's own picture.
    TQLocalFileProbe::probe(
        entry->localPath(), this,
        [this, entry, start](const TQLocalFileFacts &facts) {
            if (start == m_start)
                startLocalFile(entry, facts);
        },
        TQLocalFileProbe::kTimeoutMs, entry->image.isNull());
}

void TQPlaybackSession::startLocalFile(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts)
{
    if (!facts.readable) {
        // Missing, or no file that can be read (a FIFO, a device): skipped alike.
        qCDebug(cwPlayer, "本地音乐文件不存在");
        emit entryGivenUp(entry, QStringLiteral("本地音乐文件不存在"));
        // Each entry is tried once per run of skips, so a queue of missing files ends.
        if (m_missingTried.contains(entry.get())) {
            m_missingTried.clear();
            emit messageShown(QStringLiteral("本地音乐文件不存在"));
            stopPlayAndResetUI(true);
            return;
        }
        m_missingTried.insert(entry.get());
        m_skipping = true;
        playNext(false);
        m_skipping = false;
        return;
    }
    m_missingTried.clear();
    m_engine->prepareToPlayDSD(entry->localPath(), facts.seconds);
    m_engine->playDSD();
    emit localFileShown(entry, facts);
}

void TQPlaybackSession::playMusicWithMusicId(qint64 musicId)
{
    cancelRetry();
    fetchDetails(musicId);
}

void TQPlaybackSession::fetchDetails(qint64 musicId)
{
    const quint64 start = m_start;
    m_requests.songDetail(
        musicId,
        [this, start](const QJsonObject &reply) {
            if (start != m_start)
                return;
            auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(reply.value(QStringLiteral("content")));
            if (d)
                startDetails(d);
        },
        [this, start](const HTTPError &e) { startFailed(start, e); }, this);
}

void TQPlaybackSession::kwLoadData(const TQStreamingMusicModelPtr &details)
{
    cancelRetry();
    startDetails(details);
}

void TQPlaybackSession::startDetails(const TQStreamingMusicModelPtr &details)
{
    if (!details)
        return;
    showDetails(details, false);
    m_musicModel = details;
    const TQStreamingplayModelsModelPtr q = details->playableQuality();
    if (!q || q->indexId == 0) {
        emit alertWanted(QStringLiteral("请升级会员等级"));
        return;
    }
    m_queue->noteStarted(m_localMusicModel);
    // Recently played gets the track once it sounds.
    awaitRecent(q->musicId, q->indexId, details, false);
    fetchSliceIndex(q->indexId, true);
}

void TQPlaybackSession::playMusicByIndexId(qint64 indexId, bool hasMusicInfo)
{
    cancelRetry();
    fetchSliceIndex(indexId, hasMusicInfo);
}

void TQPlaybackSession::fetchSliceIndex(qint64 indexId, bool hasMusicInfo)
{
    const quint64 start = m_start;
    m_requests.sliceIndex(
        indexId,
        [this, start, indexId, hasMusicInfo](const QJsonObject &reply) {
            if (start != m_start)
                return;
            const int code = TQLookAhead::resultCode(reply);
            if (code == 1301) {
                emit deviceFull();
                return;
            }
            const QJsonValue content = reply.value(QStringLiteral("content"));
            if (!content.isObject())
                return;
            if (code != 1) {
                // An error reply is no slice index: say so and stay stopped.
                emit messageShown(QStringLiteral("获取歌曲信息失败"));
                return;
            }
            SliceInfoModelPtr s = SliceInfoModel::modelWithDict(content.toObject(), indexId);
            if (!s || !s->isValid() || !s->createSliceFilePaths()) {
                qCWarning(cwPlayer).noquote()
                    << "track given up: the slice index of" << indexId
                    << "cannot be used:" << (s ? s->invalidReason() : QStringLiteral("it is no object"));
                skipUnplayable();
                return;
            }
            startSlices(s);
            if (!hasMusicInfo) {
                // The slice index names the track: its details are fetched by that id.
                awaitRecent(s->musicId, indexId, nullptr, true);
                m_requests.songDetail(
                    s->musicId,
                    [this, start, s](const QJsonObject &r) {
                        if (start != m_start)
                            return;
                        auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(r.value(QStringLiteral("content")));
                        if (!d)
                            return;
                        m_musicModel = d;
                        // The track sounds already: its time goes on from where it is, never
                        // back to 00:00 for a moment.
                        showDetails(d, m_engine->isPlayingOrWaiting());
                        progressMove();
                        m_queue->noteStarted(m_localMusicModel);
                        recentDetailsCame(s->musicId, d);
                    },
                    [this, musicId = s->musicId](const HTTPError &) { recentDetailsFailed(musicId); }, this);
            }
        },
        [this, start](const HTTPError &e) {
            qCDebug(cwPlayer) << "slice index request failed" << int(e.code);
            startFailed(start, e);
        },
        this);
}

void TQPlaybackSession::startFailed(quint64 start, const HTTPError &e)
{
    // A reply the service gave stays as the failure it is; only an unreachable service (no
    // connection, no reply in time, a gateway's error) is tried again.
    const bool unreachable = e.code == HTTPError::Network || e.code == HTTPError::Timeout
                             || (e.code == HTTPError::HttpStatus && e.httpStatus >= 500);
    if (start != m_start || !m_retry.entry || m_retry.entry != m_localMusicModel || !unreachable)
        return;
    if (m_retry.attempt == 0)
        emit messageShown(QStringLiteral("网络连接失败，正在重试"));
    const int delay = int(std::min<qint64>(qint64(m_retryFirstMs) << std::min(m_retry.attempt, 20), m_retryMaxMs));
    ++m_retry.attempt;
    m_retryTimer.start(delay);
}

void TQPlaybackSession::retryStart()
{
    if (!m_retry.entry)
        return;
    m_retrying = true;
    playLocalMusic(m_retry.entry);
}

void TQPlaybackSession::cancelRetry()
{
    m_retry = Retry();
    m_retryTimer.stop();
}

void TQPlaybackSession::setRetryBackoff(int firstMs, int maxMs)
{
    m_retryFirstMs = firstMs;
    m_retryMaxMs = maxMs;
}

void TQPlaybackSession::startSlices(const SliceInfoModelPtr &song)
{
    TQGlobalDownloadQueue::sharedInstance()->addASong(song);
    stopEngine();
    recentStarted(song->indexId);
    m_engine->prepareToPlaySong(song);
    m_engine->play();
}

void TQPlaybackSession::stopPlayNow()
{
    cancelRetry();
    m_stepped.reset();
    stopEngine();
}

void TQPlaybackSession::stopEngine()
{
    recentSoundedIfHeard();
    stopTimer();
    m_engine->playStop();
    // A chaining still on its way is for what was stopped.
    m_localFutures.clear();
    m_lookAhead->forget();
    resetProgress();
}

void TQPlaybackSession::stopPlayAndResetUI(bool reset)
{
    cancelRetry();
    if (!m_engine->isPlayingOrWaiting())
        return;
    m_engine->playStop();
    if (reset)
        QTimer::singleShot(500, this, [this] { resetProgress(); });
}

void TQPlaybackSession::resetProgress()
{
    emit progressReset();
}

void TQPlaybackSession::showDetails(const TQStreamingMusicModelPtr &details, bool sounding)
{
    emit detailsShown(details, sounding);
}

void TQPlaybackSession::playFreeTrail()
{
    m_requests.freeTrialList(
        [this](const QJsonObject &reply) {
            if (reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("code")).toVariant().toString()
                != QLatin1String("1")) {
                emit alertWanted(QStringLiteral("获取试听歌曲错误"));
                return;
            }
            const QList<TQLocalMusicModelPtr> entries = TQFreeTrialSongModel::queueEntries(
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")).toArray());
            m_queue->addSongs(entries, 0, true);
        },
        [](const HTTPError &e) { qCDebug(cwPlayer) << "free-trial list request failed" << int(e.code); }, this);
}

// --- Recently played ---

void TQPlaybackSession::awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details,
                                    bool started)
{
    m_recent.push_back(PendingRecent{musicId, indexId, details, false, false});
    if (started)
        recentStarted(indexId);
    // Never more than a few: a record whose details never come does not hold the rest for ever.
    while (m_recent.size() > kRecentPending)
        m_recent.pop_front();
}

void TQPlaybackSession::recentStarted(qint64 indexId)
{
    if (m_recent.empty() || m_recent.back().started || m_recent.back().indexId != indexId)
        return;
    // A track before it that never sounded never will: the engine has gone on.
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end() - 1,
                                  [](const PendingRecent &r) { return !r.sounded; }),
                   m_recent.end() - 1);
    m_recent.back().started = true;
    writeRecent();
}

void TQPlaybackSession::recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details)
{
    for (PendingRecent &r : m_recent) {
        if (r.musicId == musicId && !r.details) {
            r.details = details;
            break;
        }
    }
    writeRecent();
}

void TQPlaybackSession::recentDetailsFailed(qint64 musicId)
{
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if (it->musicId == musicId && !it->details) {
            m_recent.erase(it);
            break;
        }
    }
    writeRecent();
}

void TQPlaybackSession::recentSounded()
{
    // The track the engine was given last.
    for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
        if (it->started) {
            it->sounded = true;
            break;
        }
    }
    writeRecent();
}

void TQPlaybackSession::recentSoundedIfHeard()
{
    // Asked of the engine as it is now, not of a report that may still be on its way: the track
    // about to be stopped sounded when the device has played some of it.
    const quint64 s = m_engine->status();
    if (s == TQPlayerStatusPlaying || (s != TQPlayerStatusStopped && m_engine->progress() > 0))
        recentSounded();
}

void TQPlaybackSession::writeRecent()
{
    // In the order they sounded; one still waiting for its details holds none behind it.
    while (!m_recent.empty()) {
        const PendingRecent &r = m_recent.front();
        if (!r.sounded || !r.details)
            break;
        const TQStreamingMusicModelPtr d = r.details;
        // Written on the database's thread: a file another program holds locked must not hold the window.
        TQDBHelper::later([title = d->musicName, artist = d->artist, musicId = r.musicId, icon = d->icon,
                           albumId = d->albumId, indexId = r.indexId] {
            TQRecentListDB::SaveRecentPlayName(title, artist, musicId, QString(), icon, QByteArray(), albumId, indexId);
        });
        m_recent.pop_front();
    }
}

// --- Continuous play ---

void TQPlaybackSession::lookAhead(quint64 token, quint64 after)
{
    if (m_engine->isStreamedRoad())
        m_lookAhead->ask(token, after);
    else
        offerNextLocalFile(token, after);
}

void TQPlaybackSession::nextHeard(quint64 token)
{
    // A token is of one road's look-ahead: the other knows nothing of it.
    if (m_localFutures.contains(token))
        changeUIByNextLocalFile(token);
    else
        changeUIByNextSongInfo(token);
}

TQStreamingMusicModelPtr TQPlaybackSession::nextSongMusicModel() const
{
    return m_lookAhead->nextSongMusicModel();
}

void TQPlaybackSession::changeUIByNextSongInfo(quint64 token)
{
    ++m_chainsShown;
    const TQLookAhead::Future f = m_lookAhead->take(token);
    if (!f.slices)
        return;
    m_musicModel = f.details;
    m_localMusicModel = f.entry;
    m_queue->makeCurrent(f.entry);
    // Its details draw it from its start at once; without them the position alone goes back.
    if (f.details)
        showDetails(f.details, false);
    else
        emit progressZeroed();
    // The track before it was heard to its end, and this one's first frame is heard.
    recentSounded();
    awaitRecent(f.slices->musicId, f.slices->indexId, f.details, true);
    recentSounded();
    // Its seconds count from now.
    progressMove();
}

void TQPlaybackSession::offerNextLocalFile(quint64 token, quint64 after)
{
    // The file that ended its decoding may still be ahead of the device, not current yet:
    // what follows is chosen from it (once heard it is current and no longer kept here).
    const TQLocalMusicModelPtr entry = m_queue->futureSongAfter(m_localFutures.value(after));
    // A streamed or missing entry starts afresh once this file has ended, as before.
    if (!entry || entry->isStreamed() || !TQFilePath::isRegularFile(entry->localPath())) {
        m_engine->putNext(TQRoadTrack(), token);
        return;
    }
    m_localFutures.insert(token, entry);
    TQRoadTrack next;
    next.path = entry->localPath();
    m_engine->putNext(next, token);
}

void TQPlaybackSession::changeUIByNextLocalFile(quint64 token)
{
    ++m_chainsShown;
    const TQLocalMusicModelPtr entry = m_localFutures.take(token);
    // Earlier look-aheads can no longer be chained.
    m_localFutures.removeIf([token](const auto &it) { return it.key() < token; });
    if (!entry)
        return;
    m_localMusicModel = entry;
    m_queue->makeCurrent(entry);
    m_queue->noteStarted(entry);
    // The engine read the length while chaining; the format label is read off this thread.
    TQLocalFileFacts known;
    known.seconds = qint64(m_engine->dsdDuration());
    emit localFileShown(entry, known);
    TQLocalFileProbe::probe(
        entry->localPath(), this,
        [this, entry](const TQLocalFileFacts &facts) {
            if (m_localMusicModel == entry)
                emit localFileFactsRead(entry, facts);
        },
        TQLocalFileProbe::kTimeoutMs, entry->image.isNull());
    progressMove();
}

void TQPlaybackSession::skipUnplayable()
{
    // Like a local file that cannot be read (its reason is logged where it was found): the next
    // entry starts, each entry tried once in a run of skips so that a queue of such tracks ends.
    const TQLocalMusicModelPtr entry = m_localMusicModel;
    const quint64 start = m_start;
    emit entryGivenUp(entry, QStringLiteral("歌曲加载失败，请稍后再试"));
    if (entry && !m_missingTried.contains(entry.get())) {
        m_missingTried.insert(entry.get());
        m_skipping = true;
        playNext(false);
        m_skipping = false;
    }
    if (start != m_start)
        return;
    // Nothing follows it.
    m_missingTried.clear();
    emit messageShown(QStringLiteral("歌曲加载失败，请稍后再试"));
    stopPlayAndResetUI(true);
    handleStatusChanged(m_engine->status());
}

void TQPlaybackSession::playNext(bool byUser)
{
    if (byUser) {
        stepByUser(true);
        return;
    }
    qCDebug(cwPlayer, "############################play next");
    m_engine->playStop();
    emit progressZeroed();
    const bool skipping = m_skipping;
    if (TQLocalMusicModelPtr e = m_queue->getNextLocalMusicModel()) {
        m_skipping = skipping;
        m_continuing = true;
        playLocalMusic(e);
        return;
    }
    qCDebug(cwPlayer, "来自播放器的下一首，为空，停止播放了");
    stopPlayAndResetUI(true);
    // Stopped already: the bar says so now, not only once the status report comes round.
    handleStatusChanged(m_engine->status());
}

void TQPlaybackSession::backToStart(bool forward)
{
    // Back, the position is drawn at once; forward it goes with what the next entry draws.
    if (forward)
        emit progressZeroed();
    else
        emit progressReset();
}

void TQPlaybackSession::playPrevious()
{
    stepByUser(false);
}

void TQPlaybackSession::stepByUser(bool forward)
{
    qCDebug(cwPlayer, "############################play %s", forward ? "next" : "previous");
    TQLocalMusicModelPtr e = forward ? m_queue->getNextLocalMusicModel() : m_queue->getPrevLocalMusicModel();
    if (!e && forward && !m_queue->songsArr().isEmpty()) {
        m_queue->setCurrentPlayingIndex(0);
        qCDebug(cwPlayer, "来自点击的下一首，从0播放了");
        e = m_queue->songsArr().first();
    }
    if (!e) {
        m_stepped.reset();
        m_engine->playStop();
        backToStart(forward);
        if (forward) {
            qCDebug(cwPlayer, "来自播放器的下一首，播放列表为空，停止播放");
            stopPlayAndResetUI(true);
            handleStatusChanged(m_engine->status());
        }
        return;
    }
    if (!m_stepTimer.isActive()) {
        // The first click of a burst starts its entry at once.
        m_stepTimer.start(kStepMs);
        m_engine->playStop();
        backToStart(forward);
        playLocalMusic(e);
        return;
    }
    // A later click of a burst only moves the queue: the entry of the last one starts once the
    // clicks pause. What the burst's first click started is stopped, its replies dropped.
    if (!m_stepped) {
        ++m_start;
        cancelRetry();
        stopEngine();
    }
    m_stepped = e;
    m_stepTimer.start(kStepMs);
}

void TQPlaybackSession::stepsPaused()
{
    if (TQLocalMusicModelPtr e = std::exchange(m_stepped, nullptr)) {
        m_stepTimer.start(kStepMs);
        playLocalMusic(e);
    }
}

void TQPlaybackSession::playOrPause()
{
    qCDebug(cwPlayer, "%llu", static_cast<unsigned long long>(m_engine->status()));
    if (m_engine->status() != TQPlayerStatusStopped) {
        if (m_engine->isPlayingOrWaiting())
            m_engine->pause();
        else
            m_engine->play();
    } else if (TQLocalMusicModelPtr e = m_queue->getCurrentLocalMusicModel()) {
        playLocalMusic(e);
    }
}

void TQPlaybackSession::seek(double fraction)
{
    qCDebug(cwPlayer, "%f", fraction);
    m_engine->setProgress(fraction);
    // The label goes where the bar went, at once.
    progressMove();
}

double TQPlaybackSession::landing(double fraction) const
{
    // The road's own rule (a streamed track's seek keeps out of its last second).
    if (m_engine->status() == TQPlayerStatusStopped)
        return -1;
    return m_engine->landing(fraction);
}

void TQPlaybackSession::setVolume(float volume)
{
    m_engine->setPlayerVolume(volume);
}

void TQPlaybackSession::handleStatusChanged(quint64 status)
{
    // The status as reported, in the order of the reports: a report that comes late still says
    // what happened then (the track sounded), which the engine's status now may no longer say.
    const quint64 s = status;
    m_status = s;
    if (TQPlayerStatusIsPlayingOrWaiting(s)) {
        qCDebug(cwPlayer, "start timer now!!!!");
        // The look first: the time the timer's first look draws goes with it.
        emit statusChanged(s);
        startTimer();
    } else {
        qCDebug(cwPlayer, "stop timer now!!!!");
        emit statusChanged(s);
        stopTimer();
    }
    if (s == TQPlayerStatusStopped)
        qCDebug(cwPlayer, "stop timer now2222!!!!");
    if (s == TQPlayerStatusPlaying) {
        recentSounded();
        // Something plays: a run of skipped entries is over.
        if (!m_skipping)
            m_missingTried.clear();
        // Its time shows from where it plays now (after a wait, a pause or a seek).
        progressMove();
    }
}

void TQPlaybackSession::progressMove()
{
    if (!m_engine->isPlayingOrWaiting()) {
        // Nothing moves (the status report that ends the timer is on its way).
        m_progress.lookLater();
        return;
    }
    // Chained already, but the next track's title is still on its way here: its time waits for it,
    // so the bar never shows this track's title with the next one's time.
    const quint64 chains = m_engine->chainsTaken();
    if (chains != m_chainsShown) {
        m_progress.lookSoon();
        return;
    }
    const double p = m_engine->progress();
    const double d = m_engine->duration();
    // The device may have reached the chained track while they were read: they may be its.
    if (m_engine->chainsTaken() != chains) {
        m_progress.lookSoon();
        return;
    }
    emit progressChanged(p, d);
    m_progress.shown(p);
}
