// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
#include "player/TQSliceWorker.h"

#include <QPointer>
#include <memory>

// A plain slice player: plays the slice files of one streamed track through an audio file player
// of its own, with pause and seek, but without chaining a next track, volume or mute. The audio
// file player opens its output only when something plays. Shares no state with the engine.
class TQPlayer : public TQSliceWorker
{
    Q_OBJECT

public:
    // Makes its audio file player and follows "PlayStop".
    explicit TQPlayer(QObject *parent = nullptr);
    // Loads the track only: no audio file player, so it can never sound.
    explicit TQPlayer(const SliceInfoModelPtr &song, QObject *parent = nullptr);
    ~TQPlayer() override;

    void playStop();
    void clearPlaylist() { playStop(); }
    void prepareToPlaySong(const SliceInfoModelPtr &song);
    void prepareNextPlaySong(const SliceInfoModelPtr &) {}
    void play();
    void pause();
    void _resume();
    void stop() { requestStop(false); }

    // The look-ahead has nothing to chain to here.
    void getfutureData() {}
    void getfutureMusicSongWithMusicID(qint64) {}
    void zbloadFutureData(const SliceInfoModelPtr &) {}

    double progress() const;
    void setProgress(double) {}
    // Seeks to a fraction 0..1 of the track.
    void seekToTime(float fraction);
    double duration() const;
    bool failed() const { return false; }
    QObject *httpServer() const { return m_httpServer; }
    void setHttpServer(QObject *server) { m_httpServer = server; }

    cwaudio::AudioFilePlayer *outputQueue() const { return m_outputQueue.get(); }

    // For tests: the worker's pass length (one slice tested per pass) and the passes made.
    void setPassInterval(std::chrono::milliseconds interval);
    quint64 passCount() const { return m_passes.load(); }

    // AudioFilePlayerDelegate
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *player) override;

private:
    void threadMain(quint64 run);
    bool seekStep(std::unique_lock<std::mutex> &lock, quint64 run, qint64 &sliceIndex, qint64 &askedFor);

    std::unique_ptr<cwaudio::AudioFilePlayer> m_outputQueue;
    QPointer<QObject> m_httpServer;
    std::atomic<quint64> m_passes{0};
    std::chrono::milliseconds m_passInterval{1000};
};
