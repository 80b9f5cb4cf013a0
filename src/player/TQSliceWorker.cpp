/*
 * Runs a player's worker thread and carries requests to it: callers set flags under one mutex and
 * wake the worker, which acts on them in passes supplied by the derived class. Starting or ending
 * a run raises the run number, and a worker that finds its own number outdated leaves without
 * clearing anything. Status changes are queued under the mutex but reported with it released, so
 * code that holds the lock must expect the state to have moved after a status call. Player
 * callbacks avoid the mutex and count their events in an atomic instead.
 */
#include "player/TQSliceWorker.h"
#include "platform/TQQueuedCall.h"
#include "player/PlayerLog.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLockedCopy.h"

#include <QDebug>
#include <QThread>
#include <QUrl>

TQSliceWorker::TQSliceWorker(QObject *parent) : TQRoadSignals(parent)
{
}

quint64 TQSliceWorker::status() const
{
    return lockedCopy(m_mutex, m_status);
}

bool TQSliceWorker::isPlayingOrWaiting() const
{
    return playingOrWaiting(status());
}

void TQSliceWorker::setStatusInternal(quint64 status)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    setStatusLocked(lock, status);
}

// The lock is dropped and retaken here on a change, so whatever the caller read before may be
// stale when this returns. Queuing the report before the unlock keeps reports in the order of the
// changes.
void TQSliceWorker::setStatusLocked(std::unique_lock<std::mutex> &lock, quint64 status)
{
    if (m_status == status)
        return;
    m_status = status;
    m_statusReports.add(status);
    lock.unlock();
    m_statusReports.deliver();
    lock.lock();
}

bool TQSliceWorker::setStatusInRunLocked(std::unique_lock<std::mutex> &lock, quint64 run, quint64 status)
{
    setStatusLocked(lock, status);
    return run == m_run && !m_stopRequired;
}

SliceInfoModelPtr TQSliceWorker::songInfo() const
{
    return lockedCopy(m_mutex, m_songInfo);
}

QStringList TQSliceWorker::playlist() const
{
    return lockedCopy(m_mutex, m_playlist);
}

qint64 TQSliceWorker::curTrack() const
{
    return lockedCopy(m_mutex, m_curTrack);
}

// The status, the run number and the slice list stay as they are. The stall mark becomes -1
// because 0 is a real slice.
void TQSliceWorker::cleanupLocked()
{
    m_started = false;
    m_seekRequired = false;
    m_pauseRequired = false;
    m_stopRequired = false;
    m_seekTime = 0;
    m_timingOffset = 0;
    m_curTrack = 0;
    m_stallSlice = -1;
}

void TQSliceWorker::cleanup()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cleanupLocked();
        // The count, not the notification, is what ends waitForEvent: its predicate would send a
        // worker woken without a new count back to sleep.
        ++m_events;
    }
    m_cv.notify_all();
}

void TQSliceWorker::requestStop(bool dropSeek)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (dropSeek)
            m_seekRequired = false;
        m_stopRequired = true;
        ++m_events;
    }
    m_cv.notify_all();
}

void TQSliceWorker::endRun(bool dropPlaylist)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The clean-up below also clears the stop request, so it is the new number that makes the
        // old worker leave.
        ++m_run;
        if (dropPlaylist) {
            m_playlist.clear();
            m_curTrackEndCount = 0;
        }
        cleanupLocked();
        ++m_events;
    }
    m_cv.notify_all();
    setStatusInternal(TQPlayerStatusStopped);
}

void TQSliceWorker::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_events;
    }
    m_cv.notify_all();
}

void TQSliceWorker::followDownloads()
{
    if (m_downloaded)
        return;
    m_downloaded = connect(
        TQGlobalDownloadQueue::sharedInstance(), &TQGlobalDownloadQueue::sliceDownloaded, this,
        [this](const SliceInfoModelPtr &, qint32) { wake(); }, Qt::DirectConnection);
}

void TQSliceWorker::postInRun(quint64 run, std::function<void()> fn)
{
    TQQueuedCall::post(this, [this, run, fn = std::move(fn)] {
        // Checked when the call is run, not when it is posted. The mutex is free again before fn
        // starts, so fn may take it.
        if (lockedCopy(m_mutex, m_run) == run)
            fn();
    });
}

void TQSliceWorker::joinWorker()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TQSliceWorker::startWorker(std::unique_lock<std::mutex> &lock, std::function<void(quint64)> body)
{
    // A worker still ending belongs to an older run: it no longer touches the state.
    const quint64 run = ++m_run;
    m_started = true;
    // Must come before the join: the old worker needs this mutex to see that its run is over, and
    // joining with it held would deadlock.
    lock.unlock();
    m_cv.notify_all();
    joinWorker();
    m_thread = std::thread([body = std::move(body), run] { body(run); });
}

bool TQSliceWorker::beginRun(std::unique_lock<std::mutex> &lock, quint64 run)
{
    qCDebug(cwPlayer) << "----------------thread main" << QThread::currentThread();
    // Another start or a stop may have come between creating the thread and getting the lock.
    if (run != m_run)
        return false;
    setStatusLocked(lock, TQPlayerStatusWaiting);
    return true;
}

void TQSliceWorker::runWorker(quint64 run, cwaudio::AudioFilePlayer *player,
                              const std::function<void(std::unique_lock<std::mutex> &)> &pass)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!beginRun(lock, run))
        return;
    while (run == m_run && m_status != TQPlayerStatusStopped && m_started) {
        if (m_stopRequired) {
            m_stopRequired = false;
            m_started = false;
            player->stop();
            break;
        }
        pass(lock);
    }
    qCDebug(cwPlayer, "----------退出线程");
    // After a newer start these fields belong to that run, and clearing them would wipe out its
    // requests.
    if (run == m_run)
        cleanupLocked();
    m_runsEnded.fetch_add(1);
}

void TQSliceWorker::endWorker()
{
    disconnect(m_downloaded);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequired = true;
        // With the number raised the loop ends without reaching its own player stop, so stopping
        // the player is left to the caller.
        ++m_run;
    }
    m_cv.notify_all();
    joinWorker();
}

void TQSliceWorker::waitForEvent(std::unique_lock<std::mutex> &lock, quint64 run, std::chrono::milliseconds timeout,
                                 EventMark since)
{
    // The mark must be taken before the pass reads the state. If it holds 7 events and an eighth
    // comes while the lock is released for a status report, the wait returns at once. Player
    // events are counted without the mutex, so their notification can slip in just before the
    // sleep; the timeout bounds that delay.
    m_cv.wait_for(lock, timeout, [&] {
        return m_events != since.events || m_playerEvents.load() != since.player || run != m_run || m_stopRequired;
    });
}

void TQSliceWorker::waitWhilePaused(std::unique_lock<std::mutex> &lock, quint64 run)
{
    // Has no timeout, and other events don't end it, so whoever lifts the pause must clear the
    // flag and notify.
    m_cv.wait(lock, [&] { return !m_pauseRequired || m_stopRequired || run != m_run; });
    m_pauseRequired = false;
}

void TQSliceWorker::landSeekLocked(std::unique_lock<std::mutex> &lock, cwaudio::AudioFilePlayer *player,
                                   const QUrl &url)
{
    // The slice is opened at the landing place in one step of the player: a seek posted after
    // it could find the player at the next slice already.
    if (player->state() != cwaudio::AudioFilePlayer::Stopped) {
        player->setNextURL(url, true, m_timingOffset);
        player->resume();
    } else {
        // A stopped player plays the slice from its start.
        player->play(url);
    }
    // Cleared before the status call, which releases the lock: a new seek made during the report
    // would otherwise be erased.
    m_seekRequired = false;
    m_stallSlice = -1;
    setStatusLocked(lock, TQPlayerStatusPlaying);
}

void TQSliceWorker::askForSlice(qint64 indexInTrack)
{
    if (!m_songInfo)
        return;
    TQGlobalDownloadQueue::sharedInstance()->askForSlice(m_songInfo, qint32(indexInTrack));
}

qsizetype TQSliceWorker::handedSliceLocked() const
{
    if (!m_songInfo || m_curTrack < 0 || m_curTrack >= m_playlist.size())
        return -1;
    QString p = m_playlist.at(m_curTrack);
    if (p.startsWith(QLatin1String("file://")))
        p.remove(0, 7);
    return m_songInfo->sliceFilePaths().indexOf(p);
}

void TQSliceWorker::audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *, int state)
{
    qCDebug(cwPlayer, "%s  state = %ld", metaObject()->className(), long(state));
    // Taking the mutex here would deadlock when the player calls back from within a call made with
    // it held.
    ++m_playerEvents;
    m_cv.notify_all();
}

void TQSliceWorker::audioFilePlayerDeviceAway(cwaudio::AudioFilePlayer *, bool)
{
    ++m_playerEvents;
    m_cv.notify_all();
}
