#pragma once
// A road of the engine: what plays one kind of track (streamed slices, a local file), seen the same
// way whichever it is. The engine holds one of each and hands its calls to the current one.
#include "models/SliceInfoModel.h"

#include <QObject>
#include <QString>

// What a road tells, declared once for every road (and the engine, which passes on its current
// road's). A road may emit from its own threads; receivers that need the main thread connect queued.
class TQRoadSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The status (TQPlayerStatus) as it changed, in the order of the changes.
    void statusChanged(quint64 status);
    // The length of the track heard, in whole seconds.
    void durationChanged(qint64 seconds);
    // Which track follows the one read now? `after` is the token the one read was chained under
    // (when it was started rather than chained, a token no answer was given under), as a short
    // track may be read out before it is heard. The answer goes to putNext under `token`.
    void nextWanted(quint64 token, quint64 after);
    // The track chained under `token` is heard now: the device has played its first frame.
    void nextHeard(quint64 token);
    // The track heard has ended and nothing was chained behind it.
    void trackEnded();
    // The track started cannot be played (why is logged where it was found); playback stopped.
    void trackUnplayable(const QString &why);
    // The track answered for `token` cannot be played: nothing of it is fetched any more, and the
    // track heard plays to its end, which is told by trackEnded.
    void nextGivenUp(quint64 token, const QString &why);
};

// The track a road is given: slices for the streamed road, a file (and its length when known,
// -1 when not) for the local one. An empty track answers a look-ahead with "none".
struct TQRoadTrack
{
    SliceInfoModelPtr slices;
    QString path;
    qint64 seconds = -1;
};

class TQPlaybackRoad
{
public:
    virtual ~TQPlaybackRoad() = default;

    virtual TQRoadSignals *events() = 0;
    virtual quint64 status() const = 0;

    virtual void prepare(const TQRoadTrack &track) = 0;
    // Starts the prepared track, or goes on after a pause.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Asks the road's worker to end.
    virtual void stop() = 0;
    // Ends the worker and the sound at once.
    virtual void playStop() = 0;
    // To a fraction 0..1 of the track heard.
    virtual void seek(double fraction) = 0;
    // Seconds into the track heard, and its length.
    virtual double progress() const = 0;
    virtual double duration() const = 0;
    // Where a seek to `fraction` lands, in seconds.
    virtual double landing(double fraction) const = 0;
    virtual void setVolume(float volume) = 0;
    // The look-ahead's answer to nextWanted(token, …).
    virtual void putNext(const TQRoadTrack &next, quint64 token) = 0;
    // Tracks chained so far and heard, counted before the position moves to the chained one.
    virtual quint64 chainsTaken() const = 0;
};
