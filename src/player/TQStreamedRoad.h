#pragma once
#include "player/TQHeardTracks.h"
#include "player/TQSliceWorker.h"

#include <QSet>
#include <atomic>
#include <chrono>

// The engine's road for streamed tracks: a worker hands the first slice file to the audio file
// player once the downloader has stored it, the player asks for each following file, and the
// next track's slices are chained behind the current ones. The object lives on the main thread;
// its signals may be emitted from the worker or the player's queue (receivers get them queued).
class TQStreamedRoad : public TQSliceWorker, public TQPlaybackRoad
{
    Q_OBJECT
public:
    explicit TQStreamedRoad(QObject *parent = nullptr);
    ~TQStreamedRoad() override;

    // The audio file player, made on first use with the current volume.
    cwaudio::AudioFilePlayer *audioQueue();

    // TQPlaybackRoad
    TQRoadSignals *events() override { return this; }
    quint64 status() const override { return TQSliceWorker::status(); }
    void prepare(const TQRoadTrack &track) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override { requestStop(true); }
    void playStop() override;
    // Of the track the device plays (a chained track counts from its first frame heard).
    double progress() const override;
    double duration() const override;
    // Where the slice player's seek rule puts a seek to `fraction` of the track heard.
    double landing(double fraction) const override;
    void seek(double fraction) override;
    void setVolume(float volume) override;
    // The look-ahead's answer for the request with this token: the next track's slices, or none
    // when there is no next track. Answers for an older track are dropped.
    void putNext(const TQRoadTrack &next, quint64 token) override;
    quint64 chainsTaken() const override { return m_chainsTaken.load(); }

    float playerVolume() const;

    // Seconds on disk that end a wait once the device has run dry. Running dry again soon after
    // says the link is slower than the stream: each such wait asks for twice the stretch, up
    // to the longest, and a long run halves it again: a slow link gives a few longer waits rather
    // than many short ones.
    static constexpr double kStretchSeconds = 5.0;
    static constexpr double kLongestStretchSeconds = 40.0;
    static constexpr int kSoonAgainSeconds = 60;

    // How long a track's end waits for a look-ahead still under way, at least (longer while
    // the audio already read still plays).
    void setBoundaryWaitMs(int ms);

    // AudioFilePlayerDelegate
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *player) override;
    void audioFilePlayerOpenFailed(cwaudio::AudioFilePlayer *player, const QUrl &url) override;
    void audioFilePlayerHeard(cwaudio::AudioFilePlayer *player, const QUrl &url) override;

private:
    // What chaining the next track behind the current one has to report once the lock is free.
    struct Chain
    {
        bool chained = false;
        SliceInfoModelPtr song;
        quint64 token = 0;
        qint64 seconds = 0;
        bool askFuture = false;
        quint64 askToken = 0;
    };
    Chain chainNextLocked();
    void announce(const Chain &chain);
    // A slice of the next track (looked ahead, or chained and not handed over yet) cannot be had:
    // the next track is dropped and the track heard plays to its end. False for any other track.
    bool giveUpNextLocked(std::unique_lock<std::mutex> &lock, const SliceInfoModelPtr &song);
    // A seek while a chained track is still unheard goes into the track heard: the chain is
    // undone, to be made again at that track's end.
    void unchainLocked();
    // The file of m_playlist[index], its place in the list riding along as the URL's fragment:
    // the player's report of what is heard then says which hand-over it is, also of a track
    // that follows itself.
    QUrl handUrlLocked(qint64 index) const;
    // The file to hand the player for m_curTrack: the slice when it is whole on disk, else the
    // player is told it is on its way (and the downloader asked for it once).
    QUrl handOrWaitLocked();
    // A wait begun in audioFilePlayerNextURL, looked at by the worker: chains the next track
    // once its index has come, hands the slice over once it has landed, and shows the wait
    // once the audio read before it has run out.
    void pendingStepLocked(std::unique_lock<std::mutex> &lock, quint64 run);
    // The wait for a slice (or the next track) is shown as a pause once the device is silent,
    // and ends once the file handed over is heard (or at once when nothing more is handed).
    void showWaitLocked(std::unique_lock<std::mutex> &lock, cwaudio::AudioFilePlayer *player);
    void endWaitLocked(std::unique_lock<std::mutex> &lock);
    // Once the device has run dry, the sound comes back only when the slices on disk from the one
    // waited for play for a stretch (or are all the rest): a link slower than the stream then
    // waits now and then for a few seconds instead of stopping at every slice.
    bool stretchOnDiskLocked() const;
    // Tells the downloader how long the device can play before it needs a slice it has not got.
    void tellTimeAheadLocked(cwaudio::AudioFilePlayer *player);
    void threadMain(quint64 run);
    // At a run's start: the slice it waits for was given up on already; the track is stopped.
    bool startGivenUpLocked(std::unique_lock<std::mutex> &lock);
    // Stops playback (on the main thread) and reports the slice failure.
    void stopForSlice(const SliceInfoModelPtr &song, const QString &error);
    bool seekStep(std::unique_lock<std::mutex> &lock, quint64 run, qint64 &seekIndex);
    double progressLocked() const;
    double durationLocked() const;
    float sliceLengthLocked() const;

    std::unique_ptr<cwaudio::AudioFilePlayer> m_player;
    float m_playerVolume = 1.0f;
    bool m_bWantFutureSongInfo = true;
    bool m_futurePending = false; // asked, no answer yet
    quint64 m_trackToken = 1;     // changes with every track that starts or is chained
    std::atomic<quint64> m_chainsTaken{0};
    bool m_gaveUp = false;
    QSet<QString> m_refetched; // slices of this track deleted once for not decoding
    // The track the device plays (the one read may be the chained one after it already).
    TQHeardTracks m_heard;
    bool m_trackEndPending = false; // the last slice is read; report the end once it is heard
    int m_boundaryWaitMs = 1000;
    bool m_handPending = false;                          // the player waits for the file of m_curTrack...
    bool m_awaitTrack = false;                           // ...and first for the look-ahead's answer
    bool m_waitShown = false;                            // paused for that wait, not by the listener
    qint64 m_resumeAt = -1;                              // the hand-over that ends the wait once it is heard
    double m_stretch = kStretchSeconds;                  // what the next wait asks for
    std::chrono::steady_clock::time_point m_resumedAt;   // when the last wait ended; epoch: none since the start
    std::chrono::steady_clock::time_point m_trackGiveUp; // no look-ahead awaited past this
    qint64 m_askedPending = -1;                          // the waited-for slice the downloader was sent to
    bool m_deviceWait = false;                           // waiting (not playing) while the output's device is away
    qint64 m_onDiskTo = -1;                              // every slice after the one handed up to this one is on disk
    QMetaObject::Connection m_failed;
};
