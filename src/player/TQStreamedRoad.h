#pragma once
#include "net/models/SliceInfoModel.h"
#include "platform/audio/AudioFilePlayer.h"
#include "player/TQPlayerStatus.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

inline bool streamedIsPlayingOrWaiting(quint64 s)
{
    return s == TQPlayerStatusPlaying || s == TQPlayerStatusWaiting || s == TQPlayerStatusFlushing;
}

// The engine's road for streamed tracks: a worker hands the first slice file to the audio file
// player once the downloader has stored it, the player asks for each following file, and the
// next track's slices are chained behind the current ones. The object lives on the main thread;
// its signals may be emitted from the worker or the player's queue (receivers get them queued).
class TQStreamedRoad : public QObject, public cwaudio::AudioFilePlayerDelegate
{
    Q_OBJECT
public:
    explicit TQStreamedRoad(QObject *parent = nullptr);
    ~TQStreamedRoad() override;

    // The audio file player, made on first use with the current volume.
    cwaudio::AudioFilePlayer *audioQueue();

    void prepareToPlaySong(const SliceInfoModelPtr &song);
    void play();
    void pause();
    void resume();
    void stop();
    void playStop();
    void cleanup();

    quint64 status() const;
    bool isPlayingOrWaiting() const { return streamedIsPlayingOrWaiting(status()); }
    double progress() const;
    void setProgress(double fraction);
    double duration() const;
    void setPlayerVolume(float volume);
    float playerVolume() const;

    // The look-ahead's answer for the request with this token: the next track, or null when
    // there is none. Answers for an older track are dropped.
    void putNextSongInfo(const SliceInfoModelPtr &song, quint64 token);

    SliceInfoModelPtr songInfo() const;
    QStringList playlist() const;
    qint64 curTrack() const;
    // How long the player's queue waits at a track boundary for a look-ahead still under way.
    void setBoundaryWaitMs(int ms);

    // AudioFilePlayerDelegate
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *player) override;
    void audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *player, int state) override;

signals:
    void statusChanged(quint64 status);
    void durationChanged(qint64 seconds);
    // The next track is wanted; answer with putNextSongInfo(…, token).
    void futureSongWanted(quint64 token);
    // The track's slices are all handed over and no next track was chained.
    void trackEnded();
    // The looked-ahead track of this token now plays (its slices follow the old ones).
    void nextSongChained(quint64 token);
    // A slice the current track needs could not be downloaded; playback stopped.
    void sliceUnavailable(const QString &message);

private:
    void setStatusInternal(quint64 s);
    void threadMain(quint64 run);
    bool seekStep(std::unique_lock<std::mutex> &lock, qint64 &seekIndex);
    double progressLocked() const;
    double durationLocked() const;
    float sliceLengthLocked() const;
    void askForSlice(qint64 indexInTrack);
    void wake();
    void joinWorker();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::unique_ptr<cwaudio::AudioFilePlayer> m_player;
    std::thread m_thread;

    quint64 m_status = TQPlayerStatusStopped;
    bool m_started = false;
    bool m_pauseRequired = false;
    bool m_stopRequired = false;
    bool m_seekRequired = false;
    double m_seekTime = 0;
    double m_timingOffset = 0;
    float m_playerVolume = 1.0f;

    SliceInfoModelPtr m_songInfo;
    SliceInfoModelPtr m_nextsongInfo;
    bool m_hasgetFutureData = false;
    bool m_bWantFutureSongInfo = true;
    bool m_futurePending = false; // asked, no answer yet
    quint64 m_trackToken = 1;     // changes with every track that starts or is chained
    QStringList m_playlist;
    qint64 m_curTrack = 0;
    qint64 m_curTrackEndCount = 0;
    qint64 m_curTrackSliceCount = 0;
    quint64 m_run = 0;            // the worker generation that may touch the state
    quint64 m_events = 0;         // bumped by everything a waiting worker should look at
    bool m_gaveUp = false;
    qint64 m_stallSlice = -1;      // a stalled slice to restart from its beginning
    bool m_trackEndPending = false; // the last slice is read; report the end once it is heard
    std::atomic<quint64> m_playerEvents{0};
    int m_boundaryWaitMs = 1000;
    QMetaObject::Connection m_downloaded;
    QMetaObject::Connection m_failed;
};
