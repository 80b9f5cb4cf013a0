#pragma once
#include "models/SliceInfoModel.h"
#include "platform/audio/AudioFilePlayer.h"
#include "player/TQPlaybackRoad.h"
#include "player/TQPlayerStatus.h"
#include "player/TQStatusReports.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// What the two slice players share: the status, the requests a worker thread carries out, the
// slice list of the track and the one mutex and condition variable over all of it. Each run of a
// worker has a number; a worker of an older run never touches the state again. It tells what a
// road tells (the status here, the rest in the streamed road).
class TQSliceWorker : public TQRoadSignals, public cwaudio::AudioFilePlayerDelegate
{
    Q_OBJECT
public:
    explicit TQSliceWorker(QObject *parent = nullptr);

    quint64 status() const;
    bool isPlayingOrWaiting() const;
    void setStatusInternal(quint64 status);
    void cleanup();

    // Worker runs that have gone through to their end (their last step taken).
    quint64 runsEnded() const { return m_runsEnded.load(); }

    SliceInfoModelPtr songInfo() const;
    QStringList playlist() const;
    qint64 curTrack() const;

    // AudioFilePlayerDelegate. May come from our own calls into the player with the mutex held.
    void audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *player, int state) override;
    void audioFilePlayerDeviceAway(cwaudio::AudioFilePlayer *player, bool away) override;

protected:
    static bool playingOrWaiting(quint64 s)
    {
        return s == TQPlayerStatusPlaying || s == TQPlayerStatusWaiting || s == TQPlayerStatusFlushing;
    }
    // Sets the status under the held lock and reports a change with the lock released.
    void setStatusLocked(std::unique_lock<std::mutex> &lock, quint64 status);
    // The same inside a worker's step: false when, while the lock was released for the report,
    // the run ended or a stop was asked for; the step must then not go on to start audio.
    bool setStatusInRunLocked(std::unique_lock<std::mutex> &lock, quint64 run, quint64 status);
    void cleanupLocked();
    void requestStop(bool dropSeek);
    // Ends the current run (its worker leaves the state alone), clears the requests, optionally
    // empties the slice list, and sets the status to stopped.
    void endRun(bool dropPlaylist);
    void wake();
    // Wakes a waiting worker whenever the downloader has stored a slice.
    void followDownloads();
    // Starts the worker of a new run (joining an ended one first); releases the lock.
    void startWorker(std::unique_lock<std::mutex> &lock, std::function<void(quint64 run)> body);
    // A worker's start: false when its run is over already; else the status becomes waiting.
    bool beginRun(std::unique_lock<std::mutex> &lock, quint64 run);
    // A worker's run (on its thread): passes of `pass`, with the lock held, until the run is
    // over, the status is stopped or a stop is asked for, which stops `player`; then the clean-up.
    void runWorker(quint64 run, cwaudio::AudioFilePlayer *player,
                   const std::function<void(std::unique_lock<std::mutex> &lock)> &pass);
    // For the destructor: the worker ends and is joined.
    void endWorker();
    // Runs `fn` later on this object's thread, unless `run` has ended by then (a stop or another
    // start): news of what was stopped must not move the controller on after it.
    void postInRun(quint64 run, std::function<void()> fn);
    // What has happened so far (under the lock); a wait returns once something new has.
    struct EventMark
    {
        quint64 events;
        quint64 player;
    };
    EventMark eventMark() const { return {m_events, m_playerEvents.load()}; }
    // Waits until a request, a downloaded slice or a player change comes after `since`, or the
    // timeout passes.
    void waitForEvent(std::unique_lock<std::mutex> &lock, quint64 run, std::chrono::milliseconds timeout,
                      EventMark since);
    // The pause wait: until the pause is lifted, a stop is asked for or the run is over.
    void waitWhilePaused(std::unique_lock<std::mutex> &lock, quint64 run);
    // A seek found its slice on disk: the player goes on there at m_timingOffset, flushing what it
    // holds; a stopped player starts the slice from its beginning (a seek queued behind the start
    // would let the start be heard first). Status playing.
    void landSeekLocked(std::unique_lock<std::mutex> &lock, cwaudio::AudioFilePlayer *player, const QUrl &url);
    // Sends the downloader to a slice of the current track (putting the track at its front).
    void askForSlice(qint64 indexInTrack);
    // Index in the track's slice files of the slice last handed over; -1 when it is none of them.
    qsizetype handedSliceLocked() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;

    quint64 m_status = TQPlayerStatusStopped;
    std::atomic<quint64> m_runsEnded{0};
    bool m_started = false;
    bool m_pauseRequired = false;
    bool m_stopRequired = false;
    bool m_seekRequired = false;
    double m_seekTime = 0;
    double m_timingOffset = 0;
    SliceInfoModelPtr m_songInfo;
    SliceInfoModelPtr m_nextsongInfo;
    bool m_hasgetFutureData = false;
    QStringList m_playlist;
    qint64 m_curTrack = 0;
    qint64 m_curTrackEndCount = 0;
    qint64 m_curTrackSliceCount = 0;
    qint64 m_stallSlice = -1; // a slice the player stopped on, restarted from its beginning
    quint64 m_run = 0;        // the worker generation that may touch the state
    quint64 m_events = 0;     // bumped by whatever a waiting worker should look at

private:
    void joinWorker();

    std::thread m_thread;
    std::atomic<quint64> m_playerEvents{0}; // bumped without the mutex
    TQStatusReports m_statusReports{[this](quint64 s) { emit statusChanged(s); }};
    QMetaObject::Connection m_downloaded;
};
