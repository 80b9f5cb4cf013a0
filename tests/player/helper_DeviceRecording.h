#pragma once
// What reached the PulseAudio null sink: its monitor recorded with parec, and the recording
// compared frame by frame with the PCM that should have been heard.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <memory>

namespace devicerec {

// Why the real-sink tests cannot run here; empty when they can.
QString unavailableReason();

// Records the default sink's monitor as s16 stereo at `rate` from start() to stop(), from the
// sound server at `server` (empty: the one PULSE_SERVER names).
class MonitorRecorder
{
public:
    explicit MonitorRecorder(int rate, const QString &server = {});
    ~MonitorRecorder();
    // True once the monitor is delivering (its first bytes have come).
    bool start(int timeoutMs = 10000);
    // Waits until `ms` more of audio have come in, then stops recording.
    QByteArray stop(int ms, int timeoutMs = 15000);
    qint64 framesSoFar() const;
    QByteArray recorded() const;
    // The recorder's clock (since start()), for frameAt().
    qint64 clockNs() const;
    // The recording's frame captured when clockNs() read `ns`. Judged from all that has come so
    // far by the part that came soonest after its capture, so a late delivery of the monitor's
    // data (a busy machine, an event loop held up) does not move it, as it moves framesSoFar().
    qint64 frameAt(qint64 ns) const;

private:
    int rate_;
    QString server_;
    std::unique_ptr<QProcess> proc_;
    QByteArray data_;
    QElapsedTimer clock_;
    qint64 captureStartNs_ = 0; // when frame 0 was captured, at the latest
};

// One place where the recording leaves the reference and comes back to it.
struct Break
{
    qint64 refFrame = 0; // reference frame where it happened
    qint64 lost = 0;     // reference frames never heard (negative: heard twice)
    qint64 silence = 0;  // frames of silence in between
    qint64 stray = 0;    // frames in between that are neither silence nor the reference
};

// A stretch of the recording that is the reference, frame for frame.
struct Run
{
    qint64 recFrame = 0;
    qint64 refFrame = 0;
    qint64 frames = 0;
};

struct Comparison
{
    bool found = false;     // the reference start was found in the recording
    qint64 lostAtStart = 0; // leading reference frames never heard (its own leading silence aside)
    qint64 lostAtEnd = 0;   // trailing reference frames never heard
    qint64 heard = 0;       // reference frames heard in order
    QList<Break> breaks;
    QList<Run> runs;
    // Reference frames heard by the end of recording frame `recFrame` (-1 before the first).
    qint64 heardBy(qint64 recFrame) const;
    // The breaks within `radius` frames of `join`, added up.
    Break at(qint64 join, qint64 radius) const;
    // Breaks not near any of `joins`.
    QList<Break> elsewhere(const QList<qint64> &joins, qint64 radius) const;
    QString describe(const QList<qint64> &joins, qint64 radius) const;
};

// Compares `recording` with `reference` (both s16 stereo). Resynchronises after a break by
// looking up to `searchFrames` ahead in both (the reference must not repeat within that).
Comparison compare(const QByteArray &recording, const QByteArray &reference, qint64 searchFrames = 32768);

// Frames the sound server itself loses at the start and end: `reference` played with pacat to
// the same sink and compared. -1 in both when pacat cannot run.
struct Yardstick
{
    qint64 lostAtStart = -1;
    qint64 lostAtEnd = -1;
};
Yardstick pacatYardstick(const QByteArray &reference, int rate);

} // namespace devicerec
