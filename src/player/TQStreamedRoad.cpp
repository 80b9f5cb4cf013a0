#include "player/TQStreamedRoad.h"
#include "platform/TQQueuedCall.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLockedCopy.h"
#include "player/TQSliceSeek.h"

#include <QDebug>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <chrono>

namespace {
// A backstop for wake-ups that come from outside the mutex (player state changes).
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}
} // namespace

TQStreamedRoad::TQStreamedRoad(QObject *parent) : TQSliceWorker(parent)
{
    followDownloads();
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    m_failed = connect(
        downloads, &TQGlobalDownloadQueue::sliceFailed, this,
        [this](const SliceInfoModelPtr &song, qint32 index, const QString &error) {
            bool ours = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Given up on a slice of the track now playing that the worker waits for.
                ours = m_started && song == m_songInfo
                       && (m_seekRequired || m_status == TQPlayerStatusWaiting
                           || (m_handPending && !m_awaitTrack && index == m_curTrack - m_curTrackEndCount))
                       && !m_gaveUp;
                if (ours)
                    m_gaveUp = true;
            }
            if (ours) {
                qWarning().noquote() << "slice" << index << "unavailable:" << error;
                stopForSlice(error);
            }
            wake();
        },
        Qt::DirectConnection);
}

void TQStreamedRoad::stopForSlice(const QString &error)
{
    TQQueuedCall::post(this, [this, error] {
        playStop();
        setStatusInternal(TQPlayerStatusStopped);
        emit sliceUnavailable(error);
    });
}

void TQStreamedRoad::audioFilePlayerOpenFailed(cwaudio::AudioFilePlayer *, const QUrl &url)
{
    const QString path = url.host().isEmpty() ? url.toLocalFile() : url.path();
    bool giveUp = false;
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
        } else {
            m_refetched.insert(path);
        }
        ++m_events;
    }
    m_cv.notify_all();
    if (giveUp) {
        qWarning().noquote() << "slice" << path << "does not decode";
        stopForSlice(QStringLiteral("slice %1 does not decode").arg(path));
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

void TQStreamedRoad::prepareToPlaySong(const SliceInfoModelPtr &song)
{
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
        m_refetched.clear();
        m_stallSlice = -1;
        m_trackEndPending = false;
        m_handPending = false;
        m_awaitTrack = false;
        m_askedPending = -1;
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
            startWorker(lock, [this](quint64 run) { threadMain(run); });
            return;
        }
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
    return durationLocked();
}

double TQStreamedRoad::progressLocked() const
{
    if (m_seekRequired)
        return m_seekTime * durationLocked();
    if (m_playlist.isEmpty())
        return 1.0;
    // Where the device is: the slice it plays (the player reads well ahead of it, and hands the
    // next track's slices over before the last ones of this track are heard) and how far into it.
    const cwaudio::AudioFilePlayer::Heard heard = m_player ? m_player->heard() : cwaudio::AudioFilePlayer::Heard();
    const qsizetype j = heard.valid && m_songInfo ? m_songInfo->sliceFilePaths().indexOf(heard.url.toLocalFile()) : -1;
    if (j < 0)
        return 0;
    const double len = sliceLengthLocked();
    return qMin(double(j) * len + qMin(heard.seconds, len), durationLocked());
}

double TQStreamedRoad::progress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return progressLocked();
}

void TQStreamedRoad::setProgress(double fraction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seekTime = qBound(0.0, fraction, 1.0);
        m_seekRequired = true;
        m_stallSlice = -1;
        m_gaveUp = false;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::setPlayerVolume(float volume)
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

void TQStreamedRoad::putNextSongInfo(const SliceInfoModelPtr &song, quint64 token)
{
    QList<SliceInfoModelPtr> kept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (token != m_trackToken) {
            qDebug() << "dropping a next track meant for an earlier one";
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
    m_chainsTaken.fetch_add(1);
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
    c.seconds = qint64(durationLocked());
    c.chained = true;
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
    if (c.chained) {
        TQGlobalDownloadQueue::sharedInstance()->retainSongs({c.song});
        emit durationChanged(c.seconds);
        emit nextSongChained(c.token);
    }
    if (c.askFuture)
        emit futureSongWanted(c.askToken);
}

QUrl TQStreamedRoad::handOrWaitLocked()
{
    if (m_curTrack >= m_playlist.size()) {
        qDebug("error here,curTrack >= _playlist.count");
        m_handPending = false;
        return QUrl();
    }
    // Whole on disk, or not at all: the downloader renames a slice into place once complete.
    const QString path = m_playlist.at(m_curTrack);
    if (QFile::exists(path)) {
        m_handPending = false;
        qDebug().noquote() << "======= next url =" << path;
        return fileUrl(path);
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
        ++m_curTrack;
        if (quint64(m_playlist.size() - m_curTrack) < 3 && !m_hasgetFutureData) {
            m_hasgetFutureData = true;
            m_nextsongInfo.reset();
            m_futurePending = true;
            askFuture = true;
            token = m_trackToken;
        }
        if (m_curTrack - m_curTrackEndCount == m_curTrackSliceCount) {
            qDebug("一首歌结束了！！！！！！！！！！！！！！！！");
            if (m_nextsongInfo) {
                chain = chainNextLocked();
            } else if (m_futurePending) {
                // The look-ahead is under way: what was read plays on while it comes, and a
                // while longer in silence before the track is taken to have no successor.
                m_awaitTrack = true;
                m_handPending = true;
                m_trackGiveUp = std::chrono::steady_clock::now()
                                + std::chrono::milliseconds(qint64(player->secondsQueued() * 1000) + m_boundaryWaitMs);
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
        emit futureSongWanted(token);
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
            if (m_status == TQPlayerStatusWaiting)
                setStatusLocked(lock, TQPlayerStatusPlaying);
            return;
        } else {
            return;
        }
    }
    const QUrl url = handOrWaitLocked();
    if (url != cwaudio::AudioFilePlayer::nextFilePending()) {
        player->continueWith(url);
        if (m_status == TQPlayerStatusWaiting)
            setStatusLocked(lock, TQPlayerStatusPlaying);
        return;
    }
    // What was read has all gone to the device: the output now waits in silence.
    if (m_status == TQPlayerStatusPlaying && player->secondsQueued() <= 0)
        setStatusLocked(lock, TQPlayerStatusWaiting);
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
        qDebug("切片没有找到 from mainthread");
        if (!m_gaveUp)
            askForSlice(s.slice);
        return false;
    }
    qDebug("切片找到了 from mainthread");
    m_curTrack = k;
    // The seek replaces whatever the player waited for.
    m_handPending = false;
    m_awaitTrack = false;
    m_askedPending = -1;
    landSeekLocked(lock, player, path);
    return true;
}

void TQStreamedRoad::threadMain(quint64 run)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!beginRun(lock, run))
        return;
    qint64 seekIndex = 0;
    qint64 askedFor = -1; // the slice last asked for while waiting, so it is asked once
    cwaudio::AudioFilePlayer *player = m_player.get();
    for (;;) {
        if (run != m_run || m_status == TQPlayerStatusStopped || !m_started)
            break;
        if (m_stopRequired) {
            m_stopRequired = false;
            m_started = false;
            player->stop();
            break;
        }
        const EventMark mark = eventMark();
        if (m_handPending && !m_seekRequired) {
            pendingStepLocked(lock, run);
            if (run != m_run)
                break;
        }
        const bool playerStopped = player->state() == cwaudio::AudioFilePlayer::Stopped;
        if (m_status == TQPlayerStatusPlaying && playerStopped && !m_seekRequired) {
            if (m_curTrack - m_curTrackEndCount >= m_curTrackSliceCount) {
                // 这里是一首歌的结束，就不seek回去了
                if (m_trackEndPending) {
                    // Heard to its end: now the controller may start the next entry, unless it
                    // has stopped or started another track before the news arrives.
                    m_trackEndPending = false;
                    TQQueuedCall::post(this, [this, run] {
                        bool current;
                        {
                            std::lock_guard<std::mutex> guard(m_mutex);
                            current = run == m_run;
                        }
                        if (current)
                            emit trackEnded();
                    });
                    continue;
                }
            } else {
                qDebug("这里可能是切片没有找到，要进行seek一下");
                const double d = durationLocked();
                m_seekTime = d > 0 ? progressLocked() / d : 0;
                m_stallSlice = m_curTrack - m_curTrackEndCount;
                m_seekRequired = true;
            }
        }
        if (m_pauseRequired) {
            setStatusLocked(lock, TQPlayerStatusPaused);
            player->pause();
            waitWhilePaused(lock, run);
            continue;
        }
        if (m_seekRequired) {
            if (seekStep(lock, run, seekIndex))
                continue;
        } else if (!m_playlist.isEmpty() && seekIndex < m_playlist.size()) {
            if (m_status == TQPlayerStatusPlaying && playerStopped && m_curTrack < m_playlist.size()) {
                const QString path = m_playlist.at(m_curTrack);
                if (QFile::exists(path))
                    player->play(fileUrl(path));
                else if (askedFor != m_curTrack) {
                    askedFor = m_curTrack;
                    askForSlice(m_curTrack - m_curTrackEndCount);
                }
            }
            if (QFile::exists(m_playlist.first()) && player->state() == cwaudio::AudioFilePlayer::Stopped
                && m_status != TQPlayerStatusPlaying) {
                m_curTrack = 0;
                player->play(fileUrl(m_playlist.first()));
                setStatusLocked(lock, TQPlayerStatusPlaying);
                continue;
            }
        }
        auto timeout = kWaitSlice;
        if (m_handPending && m_status == TQPlayerStatusPlaying) {
            // Look again just after what the output holds has run out, to show the wait then.
            const auto left = std::chrono::milliseconds(qint64(player->secondsQueued() * 1000) + 5);
            timeout = std::min<std::chrono::milliseconds>(timeout, left);
        }
        waitForEvent(lock, run, timeout, mark);
    }
    qDebug("----------退出线程");
    if (run == m_run)
        cleanupLocked();
}
