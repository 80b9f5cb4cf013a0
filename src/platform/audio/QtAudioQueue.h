#pragma once
#include "platform/audio/AudioQueue.h"
#include <QObject>
#include <atomic>
#include <deque>
#include <memory>

class QThread;
class QTimer;

namespace cwaudio {

class AudioOutput;
class AudioSink;
struct AudioOutputEntry;

// The output queue on the default device: a thread of its own writes the enqueued buffers
// to a sink of the audio output module; when they run dry (or the queue is paused) it is given
// silence, so the device never starves and picks up again on the very next frame. The thread
// sleeps until something is due: the server asks for more (it is filled again, a part at a time),
// or the device reaches a frame someone waits for (a watched position, where the audio starts or
// stops moving the clock, the end of a stop after playing out). In between, the clock runs on by
// itself at the device's rate.
// Each fresh start of the device leads in with silence (the sound server drops the first
// few milliseconds of a new stream), and a stop after what is enqueued waits until the
// device has played the last frame.
// Without a sound server (none yet, or it has gone) the queue waits for one, looking a few times
// a second: what is enqueued stays, the clock stands, and the user is told (waitsForDevice()).
// A stream the server lost is made again once it is back, and goes on from where the sound
// stopped: what the device had been given and had not played is given again, faded in.
class QtAudioQueue : public AudioQueue
{
public:
    explicit QtAudioQueue(const PcmFormat &format);
    ~QtAudioQueue() override;
    bool isValid() const override { return m_valid; }

    // Frames of the current device stream (lead-in and silence included) the device has
    // played, and where in it the first frame of audio went; -1 before there is one.
    qint64 heardFrames() const { return m_heard.load(); }
    qint64 firstAudioFrame() const { return m_firstAudio.load(); }
    // Device streams opened so far.
    quint64 streamCount() const { return m_streams.load(); }
    // Times the feeding thread has woken to look at an open stream (to feed it or read its clock).
    quint64 lookCount() const { return m_looks.load(); }

    // Silence before the first frame of each fresh device stream: more than the server drops
    // of a new stream (pacat loses up to ~20 ms here), little enough to start at once.
    static constexpr int kLeadInMs = 30;
    // What the device is asked to hold: pause and end wait for it, a loaded machine is
    // covered by it.
    static constexpr int kDeviceBufferMs = 750;
    // How long past the device clock's end of the audio a stop after playing out waits.
    static constexpr int kEndMarginMs = 150;
    // How often a new stream is looked at until it takes its first bytes.
    static constexpr int kClockMs = 10;
    // The shortest wait for a device that has not asked for more (the server asks as it plays).
    static constexpr int kBackstopMinMs = 100;
    // How often the server is looked for while the device is away.
    static constexpr int kAwayLookMs = 200;
    // The fade-in of sound that comes back after the server went away in the middle of it: the
    // sound stops at once when it goes, and coming back on a full sample would click.
    static constexpr int kFadeInMs = 20;

protected:
    bool tellsHeard() const override { return m_valid; }
    bool fillsWithSilence() const override { return true; }
    void deviceStart() override;
    void deviceStop() override;
    void deviceVolume(float v) override;
    void rendered(const char *data, qint64 n) override;
    bool deviceHoldsAudio() const override;
    void dueChanged() override;

private:
    // The next `maxlen` bytes of the stream: lead-in, audio, silence when the queue is dry.
    qint64 pull(char *data, qint64 maxlen);
    // Gives the device as much as it has room for.
    void feed();
    void updateHeard();
    // One look while the stream is open: feed, read the clock, and sleep until the next thing due.
    void pass();
    int msUntilDue() const;
    // A look on the feeding thread as soon as it can (the device asked for more, or what is due
    // changed); from any thread.
    void lookSoon();
    // Where in the device stream a frame of the queue's clock goes; -1 when not given yet.
    qint64 streamFrameOf(qint64 clockFrame) const;
    // A new device stream, when the server is there; else the device is away until it is.
    void openStream();
    // The server lost the open stream.
    void streamLost();
    void setAway(bool away);
    void fadeIn(char *data, qint64 frames);
    // Audio given to the device stream: where it went in the stream and on the queue's clock, and
    // its bytes (until the device has played it, audio thread).
    struct Chunk
    {
        qint64 stream;
        qint64 frame; // on the queue's clock
        qint64 frames;
        quint64 epoch;
        QByteArray bytes;
    };
    void noteGiven(Chunk chunk);
    std::deque<Chunk> m_chunks;
    // What the device had not played when the server lost its stream, given first to the next.
    std::deque<Chunk> m_replay;

    const AudioOutputEntry *m_module = nullptr;
    std::unique_ptr<AudioOutput> m_output;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;      // lives on m_thread, with the sink
    std::unique_ptr<AudioSink> m_sink; // the open stream (audio thread)
    QTimer *m_clock = nullptr;         // the next pass while a stream is open (single shot)
    QTimer *m_look = nullptr;          // looks for the server while the device is away
    bool m_wanted = false;             // started, not stopped since (audio thread)
    bool m_givenInEpoch = false;       // audio was given since the clock last started (audio thread)
    bool m_taking = false;             // the open stream has taken bytes (audio thread)
    qint64 m_nextChange = -1;          // stream frame where the clock starts or stops moving (audio thread)
    bool m_fadeNext = false;           // the next stream fades in (audio thread)
    qint64 m_fadeLeft = 0;             // frames of the fade still to go (audio thread)
    QByteArray m_carry;                // pulled, not yet taken by the device (audio thread)
    bool m_valid = false;
    std::atomic<bool> m_away{false};
    std::atomic<bool> m_replayPending{false};
    std::atomic<bool> m_lookPosted{false};

    // Positions in frames of the device stream now open (reset by each fresh start).
    qint64 m_leadIn = 0;               // silence still to give before audio (audio thread)
    qint64 m_streamFrames = 0;         // given to the device (audio thread)
    qint64 m_renderBase = 0;           // where the bytes of the render under way go
    std::atomic<qint64> m_audioEnd{0}; // just past the last frame of audio given
    std::atomic<qint64> m_heard{0};
    std::atomic<qint64> m_firstAudio{-1};
    std::atomic<bool> m_streamOpen{false};
    std::atomic<quint64> m_streams{0};
    std::atomic<quint64> m_looks{0};
};

} // namespace cwaudio
