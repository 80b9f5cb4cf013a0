#include "player/TQPlaybackSession.h"

#include "db/TQDBHelper.h"
#include "db/TQRecentListDB.h"
#include "foundation/ModelMapping.h"
#include "platform/TQFilePath.h"
#include "player/engine/QXAudioEngine.h"
#include "player/TQFreeTrialSongModel.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLookAhead.h"
#include "player/TQPlayListInstance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>
#include <mutex>

TQPlaybackSession::TQPlaybackSession(TQPlayListInstance *queue, QXAudioEngine *engine,
                                     TQPlaybackRequests requests, QObject *parent)
    : QObject(parent), m_queue(queue), m_engine(engine), m_requests(std::move(requests)),
      m_progress(this, [this] { progressMove(); })
{
    m_engine->setParent(this);
    m_lookAhead = new TQLookAhead(m_engine, m_queue, m_requests, this);
    connect(m_lookAhead, &TQLookAhead::deviceFull, this, &TQPlaybackSession::deviceFull);
    // Details that came after their track was heard: the track heard had none.
    connect(m_lookAhead, &TQLookAhead::detailsAfterChain, this, [this](const TQStreamingMusicModelPtr &d, qint64 musicId) {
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
    connect(m_queue, &TQPlayListInstance::playRequested, this, &TQPlaybackSession::playLocalMusic);
}

TQPlaybackSession::~TQPlaybackSession()
{
    stopTimer();
}

TQPlaybackSession *TQPlaybackSession::shared()
{
    static TQPlaybackSession *instance = nullptr;
    static std::once_flag once;
    // Never deleted: it lives as long as the application.
    std::call_once(once, [] {
        instance = new TQPlaybackSession(TQPlayListInstance::sharedInstance(), new QXAudioEngine,
                                         TQPlaybackRequests::service());
        if (QCoreApplication *app = QCoreApplication::instance())
            instance->moveToThread(app->thread());
    });
    return instance;
}

// --- Starting a track ---

void TQPlaybackSession::playLocalMusic(const TQLocalMusicModelPtr &entry)
{
    stopPlayNow();
    if (!entry)
        return;
    const bool skipping = m_skipping;
    m_skipping = false;
    if (!skipping)
        m_missingTried.clear();
    m_localMusicModel = entry;
    ++m_start;
    if (entry->isStreamed()) {
        if (!m_requests.loggedIn()) {
            emit alertWanted(QStringLiteral("请登录！"));
            return;
        }
        if (entry->indexId != 0)
            playMusicByIndexId(entry->indexId, false);
        else
            playMusicWithMusicId(entry->musicId);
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
        qDebug("本地音乐文件不存在");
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
    const quint64 start = m_start;
    m_requests.songDetail(
        musicId,
        [this, start](const QJsonObject &reply) {
            if (start != m_start)
                return;
            auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(reply.value(QStringLiteral("content")));
            if (d)
                kwLoadData(d);
        },
        [](const HTTPError &) {}, this);
}

void TQPlaybackSession::kwLoadData(const TQStreamingMusicModelPtr &details)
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
    awaitRecent(q->musicId, q->indexId, details);
    playMusicByIndexId(q->indexId, true);
}

void TQPlaybackSession::playMusicByIndexId(qint64 indexId, bool hasMusicInfo)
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
                qWarning().noquote() << "track given up: the slice index of" << indexId << "cannot be used:"
                                     << (s ? s->invalidReason() : QStringLiteral("it is no object"));
                skipUnplayable();
                return;
            }
            startSlices(s);
            if (!hasMusicInfo) {
                // The slice index names the track: its details are fetched by that id.
                awaitRecent(s->musicId, indexId, nullptr);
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
                    [](const HTTPError &) {}, this);
            }
        },
        [](const HTTPError &e) { qWarning() << "slice index request failed" << int(e.code); }, this);
}

void TQPlaybackSession::startSlices(const SliceInfoModelPtr &song)
{
    TQGlobalDownloadQueue::sharedInstance()->addASong(song);
    stopPlayNow();
    m_engine->prepareToPlaySong(song);
    m_engine->play();
}

void TQPlaybackSession::stopPlayNow()
{
    stopTimer();
    m_engine->playStop();
    // A chaining still on its way is for what was stopped.
    m_localFutures.clear();
    m_lookAhead->forget();
    resetProgress();
}

void TQPlaybackSession::stopPlayAndResetUI(bool reset)
{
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
        [](const HTTPError &e) { qWarning() << "free-trial list request failed" << int(e.code); }, this);
}

// --- Recently played ---

void TQPlaybackSession::awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details)
{
    m_recent = PendingRecent{musicId, indexId, details};
}

void TQPlaybackSession::recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details)
{
    if (!m_recent || m_recent->details || m_recent->musicId != musicId)
        return;
    m_recent->details = details;
    recordRecentIfSounding(m_engine->status() == TQPlayerStatusPlaying);
}

void TQPlaybackSession::recordRecentIfSounding(bool playing)
{
    if (!m_recent)
        return;
    if (playing)
        m_recent->sounded = true;
    if (!m_recent->sounded || !m_recent->details)
        return;
    const PendingRecent r = *std::exchange(m_recent, std::nullopt);
    const TQStreamingMusicModelPtr &d = r.details;
    // Written on the database's thread: a file another program holds locked must not hold the window.
    TQDBHelper::later([title = d->musicName, artist = d->artist, musicId = r.musicId, icon = d->icon,
                       albumId = d->albumId, indexId = r.indexId] {
        TQRecentListDB::SaveRecentPlayName(title, artist, musicId, QString(), icon, QByteArray(), albumId, indexId);
    });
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
    emit progressReset();
    if (f.details)
        showDetails(f.details, false);
    awaitRecent(f.slices->musicId, f.slices->indexId, f.details);
    recordRecentIfSounding(m_engine->status() == TQPlayerStatusPlaying);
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
    emit progressReset();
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
    qDebug("############################play next");
    m_engine->playStop();
    emit progressReset();
    const bool skipping = m_skipping;
    if (TQLocalMusicModelPtr e = m_queue->getNextLocalMusicModel()) {
        m_skipping = skipping;
        playLocalMusic(e);
        return;
    }
    if (byUser && !m_queue->songsArr().isEmpty()) {
        m_queue->setCurrentPlayingIndex(0);
        qDebug("来自点击的下一首，从0播放了");
        playLocalMusic(m_queue->songsArr().first());
        return;
    }
    if (byUser)
        qDebug("来自播放器的下一首，播放列表为空，停止播放");
    else
        qDebug("来自播放器的下一首，为空，停止播放了");
    stopPlayAndResetUI(true);
    // Stopped already: the bar says so now, not only once the status report comes round.
    handleStatusChanged(m_engine->status());
}

void TQPlaybackSession::playPrevious()
{
    m_engine->playStop();
    emit progressReset();
    if (TQLocalMusicModelPtr e = m_queue->getPrevLocalMusicModel())
        playLocalMusic(e);
}

void TQPlaybackSession::playOrPause()
{
    qDebug("%llu", static_cast<unsigned long long>(m_engine->status()));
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
    qDebug("%f", fraction);
    m_engine->setProgress(fraction);
    // The label goes where the bar went, at once.
    progressMove();
}

double TQPlaybackSession::landing(double fraction) const
{
    return fraction * m_engine->duration();
}

void TQPlaybackSession::setVolume(float volume)
{
    m_engine->setPlayerVolume(volume);
}

void TQPlaybackSession::handleStatusChanged(quint64 status)
{
    Q_UNUSED(status);
    const quint64 s = m_engine->status();
    m_status = s;
    if (m_engine->isPlayingOrWaiting()) {
        qDebug("start timer now!!!!");
        // The look first: the time the timer's first look draws goes with it.
        emit statusChanged(s);
        startTimer();
    } else {
        qDebug("stop timer now!!!!");
        emit statusChanged(s);
        stopTimer();
    }
    if (s == TQPlayerStatusStopped)
        qDebug("stop timer now2222!!!!");
    if (s == TQPlayerStatusPlaying) {
        recordRecentIfSounding(true);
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
    if (m_engine->chainsTaken() != m_chainsShown) {
        m_progress.lookSoon();
        return;
    }
    const double p = m_engine->progress();
    const double d = m_engine->duration();
    emit progressChanged(p, d);
    m_progress.shown(p);
}
