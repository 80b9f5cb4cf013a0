#pragma once
#include "platform/audio/AudioQueue.h"
#include <QObject>
#include <atomic>
#include <deque>
#include <memory>

class QThread;
class QIODevice;
class QTimer;

namespace cwaudio {

class AudioOutput;
class AudioSink;

// The output queue on the default device: a thread of its own writes the enqueued buffers
// to a sink of the audio output module (as much as it has room for, at its start and every few ms); when they run
// dry (or the queue is paused) it is given silence, so the device never starves and picks
// up again on the very next frame.
// Each fresh start of the device leads in with silence (the sound server drops the first
// few milliseconds of a new stream), and a stop after what is enqueued waits until the
// device has played the last frame.
class QtAudioQueue : public AudioQueue
{
public:
    explicit QtAudioQueue(const PcmFormat &format);
    ~QtAudioQueue() override;
    bool isValid() const override { return valid_; }

    // Frames of the current device stream (lead-in and silence included) the device has
    // played, and where in it the first frame of audio went; -1 before there is one.
    qint64 heardFrames() const { return heard_.load(); }
    qint64 firstAudioFrame() const { return firstAudio_.load(); }
    // Device streams opened so far.
    quint64 streamCount() const { return streams_.load(); }

    // Silence before the first frame of each fresh device stream: more than the server drops
    // of a new stream (pacat loses up to ~20 ms here), little enough to start at once.
    static constexpr int kLeadInMs = 30;
    // What the device is asked to hold: pause and end wait for it, a loaded machine is
    // covered by it.
    static constexpr int kDeviceBufferMs = 750;
    // How long past the device clock's end of the audio a stop after playing out waits.
    static constexpr int kEndMarginMs = 150;
    // How often the device is fed and its clock read while a stream is open.
    static constexpr int kClockMs = 10;

protected:
    bool tellsHeard() const override { return valid_; }
    bool fillsWithSilence() const override { return true; }
    void deviceStart() override;
    void deviceStop() override;
    void deviceVolume(float v) override;
    void rendered(const char *data, qint64 n) override;
    bool deviceHoldsAudio() const override;

private:
    // The next `maxlen` bytes of the stream: lead-in, audio, silence when the queue is dry.
    qint64 pull(char *data, qint64 maxlen);
    // Gives the device as much as it has room for.
    void feed();
    void updateHeard();
    // Where the audio of each render went in the device stream, until the device has played it
    // (audio thread).
    struct Chunk {
        qint64 stream;
        qint64 frame;   // on the queue's clock
        qint64 frames;
        quint64 epoch;
    };
    std::deque<Chunk> chunks_;

    std::unique_ptr<AudioOutput> output_;
    QThread *thread_ = nullptr;
    QObject *context_ = nullptr;   // lives on thread_, with the sink
    std::unique_ptr<AudioSink> sink_;
    bool sinkUsed_ = false;        // sink_ has played a stream (audio thread)
    QTimer *clock_ = nullptr;      // reads the device clock while a stream is open
    QIODevice *push_ = nullptr;     // the open stream's input (audio thread)
    QByteArray carry_;              // pulled, not yet taken by the device (audio thread)
    bool valid_ = false;

    // Positions in frames of the device stream now open (reset by each fresh start).
    qint64 leadIn_ = 0;             // silence still to give before audio (audio thread)
    qint64 streamFrames_ = 0;       // given to the device (audio thread)
    qint64 renderBase_ = 0;         // where the bytes of the render under way go
    std::atomic<qint64> audioEnd_{0};    // just past the last frame of audio given
    std::atomic<qint64> heard_{0};
    std::atomic<qint64> firstAudio_{-1};
    std::atomic<bool> streamOpen_{false};
    std::atomic<quint64> streams_{0};
};

} // namespace cwaudio
