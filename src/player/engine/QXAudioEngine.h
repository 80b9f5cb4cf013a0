#pragma once
#include "player/TQLocalFileRoad.h"
#include "player/TQPlayerStatus.h"
#include "player/TQStreamedRoad.h"

// The one playback engine. It has two roads behind TQPlaybackRoad, streamed slices and local
// files, one of them current: a start on one road makes it current and stops the other. The
// transport goes to the current road, and what the current road tells is told again by the
// engine's own signals (TQRoadSignals), on the engine's thread; news of the other road, which was
// stopped, is dropped.
class QXAudioEngine : public TQRoadSignals
{
    Q_OBJECT
public:
    explicit QXAudioEngine(QObject *parent = nullptr);
    ~QXAudioEngine() override;

    quint64 status() const { return m_road->status(); }
    bool isPlayingOrWaiting() const { return TQPlayerStatusIsPlayingOrWaiting(status()); }
    void play() { m_road->play(); }
    void pause() { m_road->pause(); }
    void _resume() { m_road->resume(); }
    // Both roads: the one not current may still be ending.
    void stop();
    void playStop();
    void clearPlaylist() { playStop(); }
    double progress() const { return m_road->progress(); }
    double duration() const { return m_road->duration(); }
    // Where a seek to `fraction` of the track heard lands, in seconds.
    double landing(double fraction) const { return m_road->landing(fraction); }
    void setProgress(double fraction) { m_road->seek(fraction); }
    // Both roads' chained tracks, counted before the position moves to the chained one.
    quint64 chainsTaken() const { return m_streamed->chainsTaken() + m_local->chainsTaken(); }
    void setPlayerVolume(float volume);
    float playerVolume() const { return m_volume; }
    // Re-reads volume and mute from the store.
    void changeVolume();
    // The answer to the current road's nextWanted.
    void putNext(const TQRoadTrack &next, quint64 token) { m_road->putNext(next, token); }

    // Starting a track makes its road the current one.
    void prepareToPlaySong(const SliceInfoModelPtr &song);
    void prepareToPlayDSD(const QString &path);
    // With its length known already (read off this thread).
    void prepareToPlayDSD(const QString &path, qint64 knownSeconds);
    void playDSD();
    bool isStreamedRoad() const { return m_road == m_streamed; }
    // The length of the local file heard, as its road read it.
    quint64 dsdDuration() const { return m_local->dsdDuration(); }

    TQStreamedRoad *streamedRoad() const { return m_streamed; }
    TQLocalFileRoad *localFileRoad() const { return m_local; }
    static double fetchSampleRate() { return TQLocalFileRoad::fetchSampleRate(); }

private:
    // Makes `road` the current one; the other one stops.
    void take(TQPlaybackRoad *road);
    void relay(TQPlaybackRoad *road);

    TQStreamedRoad *m_streamed;
    TQLocalFileRoad *m_local;
    TQPlaybackRoad *m_road;
    float m_volume = 1.0f;
};
