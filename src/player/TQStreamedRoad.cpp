#include "player/TQStreamedRoad.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQSliceSeek.h"

#include <QDebug>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <chrono>

namespace {
// A backstop for wake-ups that come from outside the mutex (player state changes).
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}
} // namespace

TQStreamedRoad::TQStreamedRoad(QObject *parent) : QObject(parent)
{
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    m_downloaded = connect(downloads, &TQGlobalDownloadQueue::sliceDownloaded, this,
                           [this](const SliceInfoModelPtr &, qint32) { wake(); }, Qt::DirectConnection);
    m_failed = connect(
        downloads, &TQGlobalDownloadQueue::sliceFailed, this,
        [this](const SliceInfoModelPtr &song, qint32 index, const QString &error) {
            bool ours = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Given up on a slice of the track now playing that the worker waits for.
                ours = m_started && song == m_songInfo && (m_seekRequired || m_status == TQPlayerStatusWaiting)
                       && !m_gaveUp;
                if (ours)
                    m_gaveUp = true;
            }
            if (ours) {
                qWarning().noquote() << "slice" << index << "unavailable:" << error;
                QMetaObject::invokeMethod(this, [this, error] {
                    playStop();
                    setStatusInternal(TQPlayerStatusStopped);
                    emit sliceUnavailable(error);
                }, Qt::QueuedConnection);
            }
            wake();
        },
        Qt::DirectConnection);
}

TQStreamedRoad::~TQStreamedRoad()
{
    disconnect(m_downloaded);
    disconnect(m_failed);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequired = true;
        ++m_run;
    }
    m_cv.notify_all();
    joinWorker();
    if (m_player) {
        m_player->setDelegate(nullptr);
        m_player->stop();
    }
    m_player.reset();
}

void TQStreamedRoad::joinWorker()
{
    if (m_thread.joinable())
        m_thread.join();
}

cwaudio::AudioFilePlayer *TQStreamedRoad::audioQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_player) {
        m_player = std::make_unique<cwaudio::AudioFilePlayer>();
        m_player->setDelegate(this);
        m_player->setVolume(double(m_playerVolume) * 100.0);
    }
    return m_player.get();
}

void TQStreamedRoad::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_events;
    }
    m_cv.notify_all();
}

quint64 TQStreamedRoad::status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void TQStreamedRoad::setStatusInternal(quint64 s)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_status == s)
            return;
        m_status = s;
    }
    emit statusChanged(s);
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
        m_stallSlice = -1;
        m_trackEndPending = false;
        seconds = qint64(durationLocked());
    }
    emit durationChanged(seconds);
}

void TQStreamedRoad::play()
{
    audioQueue();
    bool resumed = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_started) {
            // A worker still ending belongs to an older run: it no longer touches the state.
            const quint64 run = ++m_run;
            m_started = true;
            m_stopRequired = false;
            m_gaveUp = false;
            lock.unlock();
            m_cv.notify_all();
            joinWorker();
            m_thread = std::thread([this, run] { threadMain(run); });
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
        if (!streamedIsPlayingOrWaiting(m_status) || m_status == TQPlayerStatusFlushing)
            return;
        m_pauseRequired = true;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seekRequired = false;
        m_stopRequired = true;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::playStop()
{
    stop();
    cwaudio::AudioFilePlayer *player = audioQueue();
    if (player->state() == cwaudio::AudioFilePlayer::Stopped) {
        // The worker ends by itself; a later play() starts a fresh one. Nothing sounds any more,
        // so the status says stopped (a worker left "playing" would keep the bar's timer going).
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_run;
        }
        m_cv.notify_all();
        cleanup();
        setStatusInternal(TQPlayerStatusStopped);
        return;
    }
    player->stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playlist.clear();
        m_curTrackEndCount = 0;
        ++m_run;
    }
    m_cv.notify_all();
    cleanup();
    setStatusInternal(TQPlayerStatusStopped);
}

void TQStreamedRoad::cleanup()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_seekRequired = false;
    m_pauseRequired = false;
    m_stopRequired = false;
    m_seekTime = 0;
    m_timingOffset = 0;
    m_curTrack = 0;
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
    if (m_curTrack >= m_playlist.size() || m_curTrack < 0)
        return 1.0;
    QString p = m_playlist.at(m_curTrack);
    if (p.startsWith(QLatin1String("file://")))
        p.remove(0, 7);
    const qsizetype j = m_songInfo ? m_songInfo->sliceFilePaths().indexOf(p) : -1;
    if (j < 0)
        return 0;
    const float len = sliceLengthLocked();
    float a = m_player ? float(m_player->secondsPlayed()) : 0.0f;
    if (a > len + 0.5f)
        a -= len;
    return double(j) * len + a;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playerVolume;
}

SliceInfoModelPtr TQStreamedRoad::songInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_songInfo;
}

QStringList TQStreamedRoad::playlist() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playlist;
}

qint64 TQStreamedRoad::curTrack() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_curTrack;
}

void TQStreamedRoad::setBoundaryWaitMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boundaryWaitMs = ms;
}

void TQStreamedRoad::putNextSongInfo(const SliceInfoModelPtr &song, quint64 token)
{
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
        } else {
            // It came after its predecessor had already ended.
            m_bWantFutureSongInfo = true;
        }
        ++m_events;
    }
    m_cv.notify_all();
}

void TQStreamedRoad::askForSlice(qint64 indexInTrack)
{
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    downloads->addASong(m_songInfo);
    downloads->downloadSliceNow(qint32(indexInTrack));
}

QUrl TQStreamedRoad::audioFilePlayerNextURL(cwaudio::AudioFilePlayer *)
{
    bool askFuture = false, chained = false;
    quint64 token = 0, chainedToken = 0;
    qint64 newSeconds = 0;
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
            if (askFuture) {
                lock.unlock();
                emit futureSongWanted(token);
                askFuture = false;
                lock.lock();
            }
            // The audio already buffered still plays: give a look-ahead under way a moment.
            const quint64 run = m_run;
            m_cv.wait_for(lock, std::chrono::milliseconds(m_boundaryWaitMs), [&] {
                return !m_futurePending || m_nextsongInfo || m_stopRequired || run != m_run;
            });
            if (run != m_run || m_stopRequired)
                return QUrl();
            qDebug("一首歌结束了！！！！！！！！！！！！！！！！");
            if (!m_nextsongInfo) {
                m_bWantFutureSongInfo = false;
                m_trackEndPending = true;
            } else {
                m_hasgetFutureData = false;
                m_curTrackEndCount += m_songInfo->sliceFilePaths().size();
                m_songInfo = m_nextsongInfo;
                m_playlist.append(m_songInfo->sliceFilePaths());
                m_curTrackSliceCount = m_songInfo->sliceFilePaths().size();
                m_nextsongInfo.reset();
                m_bWantFutureSongInfo = true;
                chainedToken = m_trackToken;
                ++m_trackToken;
                newSeconds = qint64(durationLocked());
                chained = true;
                // A one-slice track asks for its own successor at once.
                if (quint64(m_playlist.size() - m_curTrack) < 3) {
                    m_hasgetFutureData = true;
                    m_futurePending = true;
                    askFuture = true;
                    token = m_trackToken;
                }
            }
        }
        if (!m_trackEndPending && m_curTrack < m_playlist.size()) {
            url = fileUrl(m_playlist.at(m_curTrack));
            qDebug().noquote() << "======= next url =" << url.toString();
        } else if (!m_trackEndPending) {
            qDebug("error here,curTrack >= _playlist.count");
        }
    }
    if (chained) {
        emit durationChanged(newSeconds);
        emit nextSongChained(chainedToken);
    }
    if (askFuture)
        emit futureSongWanted(token);
    return url;
}

void TQStreamedRoad::audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *, int state)
{
    // May be called with our mutex held (from our own calls into the player): only notify.
    Q_UNUSED(state);
    ++m_playerEvents;
    m_cv.notify_all();
}

bool TQStreamedRoad::seekStep(std::unique_lock<std::mutex> &lock, qint64 &seekIndex)
{
    cwaudio::AudioFilePlayer *player = m_player.get();
    if (m_status != TQPlayerStatusPaused) {
        m_status = TQPlayerStatusPaused;
        lock.unlock();
        emit statusChanged(TQPlayerStatusPaused);
        lock.lock();
    }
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
    if (player->state() != cwaudio::AudioFilePlayer::Stopped) {
        player->setNextURL(fileUrl(path), true);
        player->resume();
        const double offset = m_timingOffset;
        player->seekToTime(offset, true);
    } else {
        player->play(fileUrl(path));
    }
    m_seekRequired = false;
    m_stallSlice = -1;
    m_status = TQPlayerStatusPlaying;
    lock.unlock();
    emit statusChanged(TQPlayerStatusPlaying);
    lock.lock();
    return true;
}

void TQStreamedRoad::threadMain(quint64 run)
{
    qDebug() << "----------------thread main" << QThread::currentThread();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (run != m_run)
        return;
    if (m_status != TQPlayerStatusWaiting) {
        m_status = TQPlayerStatusWaiting;
        lock.unlock();
        emit statusChanged(TQPlayerStatusWaiting);
        lock.lock();
    }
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
        const quint64 seen = m_events;
        const quint64 seenPlayer = m_playerEvents.load();
        const bool playerStopped = player->state() == cwaudio::AudioFilePlayer::Stopped;
        if (m_status == TQPlayerStatusPlaying && playerStopped && !m_seekRequired) {
            if (m_curTrack - m_curTrackEndCount >= m_curTrackSliceCount) {
                // 这里是一首歌的结束，就不seek回去了
                if (m_trackEndPending) {
                    // Heard to its end: now the controller may start the next entry.
                    m_trackEndPending = false;
                    lock.unlock();
                    emit trackEnded();
                    lock.lock();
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
            if (m_status != TQPlayerStatusPaused) {
                m_status = TQPlayerStatusPaused;
                lock.unlock();
                emit statusChanged(TQPlayerStatusPaused);
                lock.lock();
            }
            player->pause();
            m_cv.wait(lock, [&] { return !m_pauseRequired || m_stopRequired || run != m_run; });
            m_pauseRequired = false;
            continue;
        }
        if (m_seekRequired) {
            if (seekStep(lock, seekIndex))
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
                m_status = TQPlayerStatusPlaying;
                lock.unlock();
                emit statusChanged(TQPlayerStatusPlaying);
                lock.lock();
                continue;
            }
        }
        m_cv.wait_for(lock, kWaitSlice, [&] {
            return m_events != seen || m_playerEvents.load() != seenPlayer || run != m_run || m_stopRequired;
        });
    }
    qDebug("----------退出线程");
    if (run == m_run) {
        m_started = false;
        m_seekRequired = false;
        m_pauseRequired = false;
        m_stopRequired = false;
        m_seekTime = 0;
        m_timingOffset = 0;
        m_curTrack = 0;
    }
}
