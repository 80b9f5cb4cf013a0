#include "player/TQStreamedRoad.h"
#include "platform/TQQueuedCall.h"
#include "player/PlayerLog.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLockedCopy.h"
#include "player/TQSliceSeek.h"

#include <QDebug>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <utility>

namespace {
// A backstop for wake-ups that come from outside the mutex (player state changes).
constexpr auto kWaitSlice = std::chrono::milliseconds(100);
// How far ahead the downloader is told of: more than twice the longest a fetch waits for a
// silent reply, so further slices on disk change nothing it does.
constexpr double kAheadToldSeconds = 40.0;
} // namespace

QUrl TQStreamedRoad::handUrlLocked(qint64 index) const
{
    QUrl url = QUrl::fromLocalFile(m_playlist.at(index));
    url.setFragment(QString::number(index));
    return url;
}

TQStreamedRoad::TQStreamedRoad(QObject *parent) : TQSliceWorker(parent)
{
    followDownloads();
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    m_failed = connect(
        downloads, &TQGlobalDownloadQueue::sliceFailed, this,
        [this](const SliceInfoModelPtr &song, qint32 index, const QString &error) {
            bool ours = false;
            bool next = false;
            quint64 run = 0, token = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (m_started && !m_gaveUp && giveUpNextLocked(lock, song)) {
                    next = true;
                    run = m_run;
                    token = m_trackToken;
                }
                // Given up on a slice of the track now playing that the worker waits for.
                ours = !next && m_started && song == m_songInfo
                       && (m_seekRequired || m_status == TQPlayerStatusWaiting
                           || (m_handPending && !m_awaitTrack && index == m_curTrack - m_curTrackEndCount))
                       && !m_gaveUp;
                if (ours)
                    m_gaveUp = true;
            }
            const QString why =
                QStringLiteral("slice %1 of music %2 cannot be had: %3").arg(index).arg(song->musicId).arg(error);
            if (next) {
                qCWarning(cwPlayer).noquote() << "next track given up:" << why;
                // Nothing more of it is fetched; the track heard plays to its end.
                TQGlobalDownloadQueue::sharedInstance()->giveUp(song);
                postInRun(run, [this, token, why] { emit nextGivenUp(token, why); });
            } else if (ours) {
                qCWarning(cwPlayer).noquote() << "track given up:" << why;
                stopForSlice(song, why);
            }
            wake();
        },
        Qt::DirectConnection);
}

bool TQStreamedRoad::giveUpNextLocked(std::unique_lock<std::mutex> &lock, const SliceInfoModelPtr &song)
{
    if (!song)
        return false;
    if (song == m_nextsongInfo) {
        // Looked ahead and not chained yet: the track heard ends without it.
        m_nextsongInfo.reset();
        m_futurePending = false;
        ++m_events;
        return true;
    }
    // Chained, and nothing of it handed to the player yet (the player waits for its first
    // slice): the chain is undone and what was read of the track heard plays out.
    if (song != m_songInfo || m_heard.song() == song || !m_handPending || m_awaitTrack
        || m_curTrack != m_curTrackEndCount)
        return false;
    unchainLocked();
    m_nextsongInfo.reset();
    m_bWantFutureSongInfo = false;
    m_trackEndPending = true;
    m_handPending = false;
    m_askedPending = -1;
    m_onDiskTo = -1;
    if (m_player)
        m_player->continueWith(QUrl());
    endWaitLocked(lock);
    ++m_events;
    return true;
}

void TQStreamedRoad::stopForSlice(const SliceInfoModelPtr &song, const QString &error)
{
    // None of its other slices is fetched any more.
    TQGlobalDownloadQueue::sharedInstance()->giveUp(song);
    TQQueuedCall::post(this, [this, error] {
        playStop();
        setStatusInternal(TQPlayerStatusStopped);
        emit trackUnplayable(error);
    });
}

void TQStreamedRoad::audioFilePlayerOpenFailed(cwaudio::AudioFilePlayer *, const QUrl &url)
{
    const QString path = url.host().isEmpty() ? url.toLocalFile() : url.path();
    bool giveUp = false;
    SliceInfoModelPtr song;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started || !m_songInfo || !m_songInfo->sliceFilePaths().contains(path))
            return;
        // A slice that does not decode (a page saved by an older version, a damaged file) is no
        // slice: it goes, and the stall path fetches it again. A second failure ends the track.
        QFile::remove(path);
        if (m_refetched.contains(path)) {
            giveUp = !m_gaveUp;
            m_gaveUp = true;
            song = m_songInfo;
        } else {
            m_refetched.insert(path);
        }
        m_onDiskTo = -1;
        ++m_events;
    }
    m_cv.notify_all();
    if (giveUp) {
        const QString why = QStringLiteral("slice %1 does not decode").arg(path);
        qCWarning(cwPlayer).noquote() << "track given up:" << why;
        stopForSlice(song, why);
    }
}

TQStreamedRoad::~TQStreamedRoad()
{
    disconnect(m_failed);
    endWorker();
    if (m_player) {
        m_player->setDelegate(nullptr);
        m_player->stop();
    }
    m_player.reset();
}

cwaudio::AudioFilePlayer *TQStreamedRoad::audioQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_player) {
        m_player = std::make_unique<cwaudio::AudioFilePlayer>(cwaudio::InputKind::Flac);
        m_player->setDelegate(this);
        m_player->setVolume(double(m_playerVolume) * 100.0);
    }
    return m_player.get();
}

void TQStreamedRoad::prepare(const TQRoadTrack &track)
{
    const SliceInfoModelPtr &song = track.slices;
    if (!song)
        return;
    qint64 seconds = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_songInfo = song;
        m_playlist = song->sliceFilePaths();
        m_curTrackEndCount = 0;
        m_curTrackSliceCount = song->sliceDownloadList().size();
        // A new track asks for its own successor; an answer meant for the old one is dropped.
        m_hasgetFutureData = false;
        m_nextsongInfo.reset();
        m_bWantFutureSongInfo = true;
        m_futurePending = false;
        ++m_trackToken;
        m_gaveUp = false;
        m_stretch = kStretchSeconds;
        m_resumedAt = {};
        m_refetched.clear();
        m_stallSlice = -1;
        m_trackEndPending = false;
        m_handPending = false;
        m_awaitTrack = false;
        m_askedPending = -1;
        m_onDiskTo = -1;
        m_waitShown = false;
        m_resumeAt = -1;
        m_heard.start(song);
        seconds = qint64(durationLocked());
    }
    TQGlobalDownloadQueue::sharedInstance()->retainSongs({song});
    emit durationChanged(seconds);
}

void TQStreamedRoad::play()
{
    audioQueue();
    bool resumed = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_started) {
            m_stopRequired = false;
            m_gaveUp = false;
            m_handPending = false;
            m_awaitTrack = false;
            m_askedPending = -1;
            m_onDiskTo = -1;
            m_waitShown = false;
            m_resumeAt = -1;
            m_deviceWait = false;
            startWorker(lock, [this](quint64 run) { threadMain(run); });
            return;
        }
        // Paused only while it waits for a slice: it plays on once the slice is there.
        if (m_waitShown && !m_pauseRequired)
            return;
        if (m_status == TQPlayerStatusPaused || m_pauseRequired) {
            m_pauseRequired = false;
            resumed = true;
        }
    }
    if (resumed) {
        resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQStreamedRoad::resume()
{
    audioQueue()->resume();
    wake();
}

void TQStreamedRoad::pause()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!playingOrWaiting(m_status) || m_status == TQPlayerStatusFlushing)
            return;
        m_pauseRequired = true;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::playStop()
{
    stop();
    cwaudio::AudioFilePlayer *player = audioQueue();
    const bool sounding = player->state() != cwaudio::AudioFilePlayer::Stopped;
    if (sounding)
        player->stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // What was chained and not yet heard never will be.
        m_heard.undo();
        m_waitShown = false;
        m_resumeAt = -1;
    }
    // With the player stopped already (waiting for a slice) the slice list stays, as before; the
    // status says stopped either way (a worker left "playing" would keep the bar's timer going).
    endRun(sounding);
}

float TQStreamedRoad::sliceLengthLocked() const
{
    return m_songInfo ? m_songInfo->sliceDuration() : 0.0f;
}

double TQStreamedRoad::durationLocked() const
{
    return m_songInfo ? m_songInfo->duration() : 0.0;
}

double TQStreamedRoad::duration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heard.duration();
}

double TQStreamedRoad::landing(double fraction) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const SliceInfoModelPtr &song = m_heard.song();
    const float sliceLength = song ? song->sliceDuration() : 0.0f;
    const TQSliceSeek s = TQSliceSeek::fromFraction(m_heard.duration(), sliceLength, qBound(0.0, fraction, 1.0));
    return double(sliceLength) * double(s.slice) + double(s.offset);
}

double TQStreamedRoad::progressLocked() const
{
    if (m_seekRequired)
        return m_seekTime * m_heard.duration();
    if (m_playlist.isEmpty())
        return 1.0;
    return m_heard.position(m_player ? m_player->heard() : cwaudio::AudioFilePlayer::Heard());
}

double TQStreamedRoad::progress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return progressLocked();
}

void TQStreamedRoad::seek(double fraction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A fraction of the track shown, which is the one heard.
        unchainLocked();
        m_seekTime = qBound(0.0, fraction, 1.0);
        m_seekRequired = true;
        m_stallSlice = -1;
        m_gaveUp = false;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::setVolume(float volume)
{
    cwaudio::AudioFilePlayer *player = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerVolume = volume;
        player = m_player.get();
    }
    if (player)
        player->setVolume(double(volume) * 100.0);
}

float TQStreamedRoad::playerVolume() const
{
    return lockedCopy(m_mutex, m_playerVolume);
}

void TQStreamedRoad::setBoundaryWaitMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boundaryWaitMs = ms;
}

void TQStreamedRoad::putNext(const TQRoadTrack &next, quint64 token)
{
    // Only slices are chained behind slices; anything else ends this track.
    const SliceInfoModelPtr &song = next.slices;
    QList<SliceInfoModelPtr> kept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (token != m_trackToken) {
            qCDebug(cwPlayer) << "dropping a next track meant for an earlier one";
            return;
        }
        m_futurePending = false;
        if (!song) {
            // No successor: the track ends and the controller starts the next entry itself.
        } else if (m_bWantFutureSongInfo) {
            m_nextsongInfo = song;
            kept = {m_songInfo, song};
        } else {
            // It came after its predecessor had already ended.
            m_bWantFutureSongInfo = true;
        }
        ++m_events;
    }
    m_cv.notify_all();
    if (!kept.isEmpty())
        TQGlobalDownloadQueue::sharedInstance()->retainSongs(kept);
}

TQStreamedRoad::Chain TQStreamedRoad::chainNextLocked()
{
    Chain c;
    TQHeardTracks::Chained u;
    u.before = m_songInfo;
    u.beforeEnd = m_curTrackEndCount;
    m_hasgetFutureData = false;
    m_curTrackEndCount += m_songInfo->sliceFilePaths().size();
    m_songInfo = m_nextsongInfo;
    c.song = m_songInfo;
    m_playlist.append(m_songInfo->sliceFilePaths());
    m_curTrackSliceCount = m_songInfo->sliceFilePaths().size();
    m_nextsongInfo.reset();
    m_bWantFutureSongInfo = true;
    c.token = m_trackToken;
    ++m_trackToken;
    m_refetched.clear();
    m_askedPending = -1;
    m_onDiskTo = -1;
    c.seconds = qint64(durationLocked());
    c.chained = true;
    u.song = m_songInfo;
    u.token = c.token;
    u.seconds = c.seconds;
    u.base = m_curTrackEndCount;
    m_heard.chain(u);
    // A one-slice track asks for its own successor at once.
    if (quint64(m_playlist.size() - m_curTrack) < 3) {
        m_hasgetFutureData = true;
        m_futurePending = true;
        c.askFuture = true;
        c.askToken = m_trackToken;
    }
    return c;
}

void TQStreamedRoad::announce(const Chain &c)
{
    // The chained track is told of once it is heard (audioFilePlayerHeard).
    // Tokens count up with each track started or chained: the one read was chained under the
    // token before its own.
    if (c.askFuture)
        emit nextWanted(c.askToken, c.askToken - 1);
}

void TQStreamedRoad::unchainLocked()
{
    const std::optional<TQHeardTracks::Chained> chained = m_heard.undo();
    if (!chained)
        return;
    const TQHeardTracks::Chained &u = *chained;
    m_playlist.resize(u.base);
    m_songInfo = u.before;
    m_curTrackEndCount = u.beforeEnd;
    m_curTrackSliceCount = u.before->sliceFilePaths().size();
    // Looked ahead already: the same track follows again, under the same token.
    m_nextsongInfo = u.song;
    m_trackToken = u.token;
    m_hasgetFutureData = true;
    m_futurePending = false;
    m_bWantFutureSongInfo = true;
    m_trackEndPending = false;
    m_awaitTrack = false;
    m_handPending = false;
    m_askedPending = -1;
    m_onDiskTo = -1;
    m_refetched.clear();
}

void TQStreamedRoad::audioFilePlayerHeard(cwaudio::AudioFilePlayer *, const QUrl &url)
{
    bool handed = false;
    const qint64 index = url.fragment().toLongLong(&handed);
    if (!handed)
        return;
    std::vector<TQHeardTracks::Chained> reached;
    QList<SliceInfoModelPtr> kept;
    quint64 run = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        run = m_run;
        if (m_resumeAt >= 0 && index >= m_resumeAt) {
            // The slice waited for is heard: the wait is over.
            m_resumeAt = -1;
            endWaitLocked(lock);
        }
        reached = m_heard.reach(index);
        if (reached.empty())
            return;
        m_chainsTaken.fetch_add(reached.size());
        // The downloader keeps what is heard and what is still to come.
        kept = m_heard.songs();
        if (m_nextsongInfo)
            kept << m_nextsongInfo;
    }
    TQGlobalDownloadQueue::sharedInstance()->retainSongs(kept);
    // On this thread, and only while the run that heard it goes on: the chain of a track that was
    // stopped, or replaced by another start, must not move the bar and the queue on after it.
    postInRun(run, [this, reached = std::move(reached)] {
        for (const TQHeardTracks::Chained &u : reached) {
            emit durationChanged(u.seconds);
            emit nextHeard(u.token);
        }
    });
}

QUrl TQStreamedRoad::handOrWaitLocked()
{
    if (m_curTrack >= m_playlist.size()) {
        qCDebug(cwPlayer, "error here,curTrack >= _playlist.count");
        m_handPending = false;
        return QUrl();
    }
    // Whole on disk, or not at all: the downloader renames a slice into place once complete.
    const QString path = m_playlist.at(m_curTrack);
    if (QFile::exists(path)) {
        m_handPending = false;
        qCDebug(cwPlayer).noquote() << "======= next url =" << path;
        return handUrlLocked(m_curTrack);
    }
    m_handPending = true;
    if (m_askedPending != m_curTrack) {
        m_askedPending = m_curTrack;
        askForSlice(m_curTrack - m_curTrackEndCount);
    }
    return cwaudio::AudioFilePlayer::nextFilePending();
}

QUrl TQStreamedRoad::audioFilePlayerNextURL(cwaudio::AudioFilePlayer *player)
{
    bool askFuture = false;
    quint64 token = 0;
    Chain chain;
    QUrl url;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A seek is on its way: what the player would read next is dropped when it lands.
        if (m_seekRequired)
            return cwaudio::AudioFilePlayer::nextFilePending();
        ++m_curTrack;
        if (quint64(m_playlist.size() - m_curTrack) < 3 && !m_hasgetFutureData) {
            m_hasgetFutureData = true;
            m_nextsongInfo.reset();
            m_futurePending = true;
            askFuture = true;
            token = m_trackToken;
        }
        if (m_curTrack - m_curTrackEndCount == m_curTrackSliceCount) {
            qCDebug(cwPlayer, "一首歌结束了！！！！！！！！！！！！！！！！");
            if (m_nextsongInfo) {
                chain = chainNextLocked();
            } else if (m_futurePending) {
                // The look-ahead is under way: what was read plays on while it comes, and a
                // while longer in silence before the track is taken to have no successor.
                m_awaitTrack = true;
                m_handPending = true;
                m_trackGiveUp = std::chrono::steady_clock::now()
                                + std::chrono::milliseconds(qint64(player->secondsUnheard() * 1000) + m_boundaryWaitMs);
            } else {
                m_bWantFutureSongInfo = false;
                m_trackEndPending = true;
            }
        }
        if (m_awaitTrack)
            url = cwaudio::AudioFilePlayer::nextFilePending();
        else if (!m_trackEndPending)
            url = handOrWaitLocked();
        ++m_events;
    }
    m_cv.notify_all();
    announce(chain);
    if (askFuture)
        emit nextWanted(token, token - 1);
    return url;
}

void TQStreamedRoad::pendingStepLocked(std::unique_lock<std::mutex> &lock, quint64 run)
{
    cwaudio::AudioFilePlayer *player = m_player.get();
    if (m_awaitTrack) {
        if (m_nextsongInfo) {
            m_awaitTrack = false;
            const Chain chain = chainNextLocked();
            lock.unlock();
            announce(chain);
            lock.lock();
            if (run != m_run || !m_handPending || m_awaitTrack)
                return;
        } else if (!m_futurePending || std::chrono::steady_clock::now() >= m_trackGiveUp) {
            // No next track, or none in time: the track plays out and ends.
            m_awaitTrack = false;
            m_handPending = false;
            m_bWantFutureSongInfo = false;
            m_trackEndPending = true;
            player->continueWith(QUrl());
            endWaitLocked(lock);
            return;
        } else {
            showWaitLocked(lock, player);
            return;
        }
    }
    if (m_waitShown && m_status == TQPlayerStatusWaiting && !stretchOnDiskLocked()) {
        // Dry already: the slice waited for is handed over with enough behind it.
        if (m_curTrack < m_playlist.size() && m_askedPending != m_curTrack
            && !QFile::exists(m_playlist.at(m_curTrack))) {
            m_askedPending = m_curTrack;
            askForSlice(m_curTrack - m_curTrackEndCount);
        }
        return;
    }
    const QUrl url = handOrWaitLocked();
    if (url != cwaudio::AudioFilePlayer::nextFilePending()) {
        player->continueWith(url);
        if (m_waitShown && m_status == TQPlayerStatusWaiting)
            m_resumeAt = m_curTrack; // plays again once the device has its first frame
        else
            endWaitLocked(lock);
        return;
    }
    showWaitLocked(lock, player);
}

void TQStreamedRoad::showWaitLocked(std::unique_lock<std::mutex> &lock, cwaudio::AudioFilePlayer *player)
{
    // What was read has all been heard: the output now waits in silence for the network, which
    // shows as waiting (a pause would offer "play", which cannot hurry a slice).
    if (m_status == TQPlayerStatusPlaying && player->secondsUnheard() <= 0) {
        const auto now = std::chrono::steady_clock::now();
        const bool soonAgain = m_resumedAt != std::chrono::steady_clock::time_point{}
                               && now - m_resumedAt < std::chrono::seconds(kSoonAgainSeconds);
        m_stretch = soonAgain ? std::min(m_stretch * 2, kLongestStretchSeconds)
                              : std::max(m_stretch / 2, kStretchSeconds);
        m_waitShown = true;
        setStatusLocked(lock, TQPlayerStatusWaiting);
    }
}

bool TQStreamedRoad::stretchOnDiskLocked() const
{
    const double slice = sliceLengthLocked();
    double seconds = 0;
    for (qint64 k = m_curTrack; k < m_playlist.size(); ++k) {
        if (!QFile::exists(m_playlist.at(k)))
            return false;
        seconds += slice;
        if (seconds >= m_stretch)
            return true;
    }
    return true; // the rest of what is listed
}

void TQStreamedRoad::tellTimeAheadLocked(cwaudio::AudioFilePlayer *player)
{
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    if (m_songInfo && !m_pauseRequired && !m_seekRequired && m_status == TQPlayerStatusWaiting && !m_deviceWait) {
        // Silent until the slice waited for comes (the first one, or after running dry).
        const qint64 k = m_waitShown ? m_curTrack : 0;
        downloads->setTimeAhead(m_songInfo, qint32(std::max<qint64>(0, k - m_curTrackEndCount)), 0);
        return;
    }
    if (m_status != TQPlayerStatusPlaying || m_pauseRequired || m_seekRequired || !m_songInfo) {
        downloads->setTimeAhead(m_songInfo, 0, -1); // nothing is being used up
        return;
    }
    double seconds = player->secondsUnheard();
    qint64 k = m_curTrack;
    if (!m_handPending || m_awaitTrack) {
        // Handed over already: what follows it on disk plays too. Slices only come, so the look
        // goes on from where the last one ended.
        const double slice = sliceLengthLocked();
        k = std::max(m_curTrack + 1, m_onDiskTo + 1);
        seconds += double(k - m_curTrack - 1) * slice;
        while (k < m_playlist.size() && seconds < kAheadToldSeconds && QFile::exists(m_playlist.at(k))) {
            seconds += slice;
            ++k;
        }
        m_onDiskTo = k - 1;
    }
    if (k >= m_playlist.size() || k < m_curTrackEndCount || seconds >= kAheadToldSeconds) {
        downloads->setTimeAhead(m_songInfo, 0, -1); // all there, or far enough
        return;
    }
    downloads->setTimeAhead(m_songInfo, qint32(k - m_curTrackEndCount), qint64(seconds * 1000));
}

void TQStreamedRoad::endWaitLocked(std::unique_lock<std::mutex> &lock)
{
    if (m_status == TQPlayerStatusWaiting) {
        if (m_waitShown)
            m_resumedAt = std::chrono::steady_clock::now();
        setStatusLocked(lock, TQPlayerStatusPlaying);
    }
    m_waitShown = false;
    m_resumeAt = -1;
}

bool TQStreamedRoad::seekStep(std::unique_lock<std::mutex> &lock, quint64 run, qint64 &seekIndex)
{
    cwaudio::AudioFilePlayer *player = m_player.get();
    if (!setStatusInRunLocked(lock, run, TQPlayerStatusPaused))
        return false; // stopped meanwhile: the loop ends the run
    player->pause();
    TQSliceSeek s = TQSliceSeek::fromFraction(durationLocked(), sliceLengthLocked(), m_seekTime);
    if (m_stallSlice >= 0) {
        // A stall restarts the slice that was due, from its start; no rounding of a fraction.
        s.slice = m_stallSlice;
        s.offset = 0;
    }
    seekIndex = s.slice;
    m_timingOffset = s.offset;
    const qint64 k = m_curTrackEndCount + s.slice;
    if (k >= m_playlist.size())
        return false; // stays pending
    const QString path = m_playlist.at(k);
    if (!QFile::exists(path)) {
        qCDebug(cwPlayer, "切片没有找到 from mainthread");
        if (!m_gaveUp)
            askForSlice(s.slice);
        return false;
    }
    qCDebug(cwPlayer, "切片找到了 from mainthread");
    m_curTrack = k;
    // The seek replaces whatever the player waited for.
    m_handPending = false;
    m_awaitTrack = false;
    m_askedPending = -1;
    m_onDiskTo = -1;
    m_waitShown = false;
    m_resumeAt = -1;
    landSeekLocked(lock, player, handUrlLocked(k));
    return true;
}

bool TQStreamedRoad::startGivenUpLocked(std::unique_lock<std::mutex> &lock)
{
    // The downloader may have given up on the slice a run starts with before the run waited for
    // it (the fetches begin with the start, the worker a moment later): that failure was told
    // while it was no one's, so it is looked for once the run waits.
    if (m_gaveUp || m_seekRequired || !m_songInfo || m_curTrack >= m_playlist.size()
        || QFile::exists(m_playlist.at(m_curTrack)))
        return false;
    const qint32 slice = qint32(m_curTrack - m_curTrackEndCount);
    if (!TQGlobalDownloadQueue::sharedInstance()->hasFailed(m_songInfo.get(), slice))
        return false;
    m_gaveUp = true;
    const SliceInfoModelPtr song = m_songInfo;
    lock.unlock();
    const QString why = QStringLiteral("slice %1 of music %2 cannot be had").arg(slice).arg(song->musicId);
    qCWarning(cwPlayer).noquote() << "track given up before it was waited for:" << why;
    stopForSlice(song, why);
    lock.lock();
    return true;
}

void TQStreamedRoad::threadMain(quint64 run)
{
    qint64 seekIndex = 0;
    qint64 askedFor = -1; // the slice last asked for while waiting, so it is asked once
    bool lookedBack = false;
    cwaudio::AudioFilePlayer *player = m_player.get();
    runWorker(run, player, [&](std::unique_lock<std::mutex> &lock) {
        const EventMark mark = eventMark();
        if (!std::exchange(lookedBack, true) && startGivenUpLocked(lock))
            return;
        if (m_handPending && !m_seekRequired) {
            pendingStepLocked(lock, run);
            if (run != m_run)
                return;
        }
        const bool playerStopped = player->state() == cwaudio::AudioFilePlayer::Stopped;
        // The output waits for its device (no sound server): the track waits, it does not play.
        const bool away = !playerStopped && player->waitsForDevice();
        if (away && m_status == TQPlayerStatusPlaying) {
            m_deviceWait = true;
            if (!setStatusInRunLocked(lock, run, TQPlayerStatusWaiting))
                return;
        } else if (!away && m_deviceWait) {
            m_deviceWait = false;
            if (m_status == TQPlayerStatusWaiting && !setStatusInRunLocked(lock, run, TQPlayerStatusPlaying))
                return;
        }
        // A player stopped while playing, or before the slice that ends a wait was heard.
        if ((m_status == TQPlayerStatusPlaying || m_resumeAt >= 0) && playerStopped && !m_seekRequired) {
            if (m_curTrack - m_curTrackEndCount >= m_curTrackSliceCount) {
                // 这里是一首歌的结束，就不seek回去了
                if (m_trackEndPending) {
                    // Heard to its end: now the controller may start the next entry, unless it
                    // has stopped or started another track before the news arrives.
                    m_trackEndPending = false;
                    postInRun(run, [this] { emit trackEnded(); });
                    return;
                }
            } else {
                qCDebug(cwPlayer, "这里可能是切片没有找到，要进行seek一下");
                const double d = m_heard.duration();
                m_seekTime = d > 0 ? progressLocked() / d : 0;
                m_stallSlice = m_curTrack - m_curTrackEndCount;
                m_seekRequired = true;
            }
        }
        if (m_pauseRequired) {
            m_waitShown = false;
            m_resumeAt = -1;
            setStatusLocked(lock, TQPlayerStatusPaused);
            player->pause();
            waitWhilePaused(lock, run);
            return;
        }
        if (m_seekRequired) {
            if (seekStep(lock, run, seekIndex))
                return;
        } else if (!m_playlist.isEmpty() && seekIndex < m_playlist.size()) {
            if (m_status == TQPlayerStatusPlaying && playerStopped && m_curTrack < m_playlist.size()) {
                const QString path = m_playlist.at(m_curTrack);
                if (QFile::exists(path))
                    player->play(handUrlLocked(m_curTrack));
                else if (askedFor != m_curTrack) {
                    askedFor = m_curTrack;
                    askForSlice(m_curTrack - m_curTrackEndCount);
                }
            }
            if (QFile::exists(m_playlist.first()) && player->state() == cwaudio::AudioFilePlayer::Stopped
                && m_status != TQPlayerStatusPlaying) {
                m_curTrack = 0;
                player->play(handUrlLocked(0));
                setStatusLocked(lock, TQPlayerStatusPlaying);
                return;
            }
        }
        tellTimeAheadLocked(player);
        auto timeout = kWaitSlice;
        if (m_handPending && m_status == TQPlayerStatusPlaying) {
            // Look again just after what the output holds has been heard, to show the wait then.
            const auto left = std::chrono::milliseconds(qint64(player->secondsUnheard() * 1000) + 5);
            timeout = std::min<std::chrono::milliseconds>(timeout, left);
        }
        waitForEvent(lock, run, timeout, mark);
    });
}
