#pragma once
#include "player/QXAudioEngine.h"
#include "player/TQStreamedRoad.h"

// The engine as the player controller uses it: the local-file road of QXAudioEngine and the
// streamed road, one of them current. The status, volume and transport calls go to the current
// road; the status of both is reported through statusChanged.
class QXStreamedAudioEngine : public QXAudioEngine
{
    Q_OBJECT
public:
    explicit QXStreamedAudioEngine(QObject *parent = nullptr);
    ~QXStreamedAudioEngine() override;

    quint64 status() const;
    bool isPlayingOrWaiting() const;
    void play();
    void pause();
    void _resume();
    void stop();
    void playStop();
    void clearPlaylist() { playStop(); }
    double progress();
    // Both roads' chained tracks.
    quint64 chainsTaken() const { return m_road.chainsTaken() + QXAudioEngine::chainsTaken(); }
    void setProgress(double fraction);
    double duration();
    void setPlayerVolume(float volume);
    float playerVolume() const;
    // Re-reads volume and mute from the store.
    void changeVolume();

    // Streamed road.
    void prepareToPlaySong(const SliceInfoModelPtr &song);
    void prepareNextPlaySong(const SliceInfoModelPtr &) {}
    void putNextSongInfo(const SliceInfoModelPtr &song, quint64 token) { m_road.putNextSongInfo(song, token); }
    TQStreamedRoad &streamedRoad() { return m_road; }
    bool isStreamedRoad() const { return m_streamed; }

    // Local road (switches the current road).
    void prepareToPlayDSD(const QString &path);
    void prepareToPlayDSD(const QString &path, qint64 knownSeconds);
    void playDSD();

signals:
    void durationChanged(qint64 seconds);
    void futureSongWanted(quint64 token);
    void trackEnded();
    void nextSongChained(quint64 token);
    void sliceUnavailable(const QString &message);

private:
    void leaveStreamedRoad();
    TQStreamedRoad m_road;
    bool m_streamed = false;
};
