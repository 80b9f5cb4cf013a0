#pragma once
// A small output queue in the manner of a system audio queue: the caller allocates
// buffers from it, fills and enqueues them; the queue plays them in order and hands
// each one back through the output callback once played. The backend (a real device
// or a recorder) pulls the bytes from its own thread.
#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cwaudio {

// Interleaved signed 16-bit PCM.
struct PcmFormat
{
    int sampleRate = 0;
    int channels = 2;
    int bytesPerFrame() const { return channels * 2; }
};

struct AudioQueueBuffer
{
    // Left uninitialised: large buffers cost no memory until they are written.
    explicit AudioQueueBuffer(uint32_t capacity) : data(new char[capacity]), m_capacity(capacity) {}
    std::unique_ptr<char[]> data;
    uint32_t byteSize = 0; // bytes that hold audio
    quint64 tag = 0;       // caller's marks, carried along unchanged
    double tagTime = 0;
    uint32_t capacity() const { return m_capacity; }

private:
    uint32_t m_capacity;
};

class AudioQueue
{
public:
    using OutputCallback = std::function<void(AudioQueueBuffer *)>;
    using RunningCallback = std::function<void(bool)>;
    struct PlayHead;
    // What the device has played has moved on: the play head (as playHead() gives it) and the
    // frames heard on the clock of currentTime().
    using HeardCallback = std::function<void(const PlayHead &head, qint64 heardFrames)>;
    // The device has gone away (true: the sound server is missing or has gone) while the queue
    // wanted it, or is there again (false).
    using DeviceCallback = std::function<void(bool away)>;

    virtual ~AudioQueue();

    // The backend chosen for new queues: the real device unless a test installed another.
    using Factory = std::function<std::unique_ptr<AudioQueue>(const PcmFormat &)>;
    static std::unique_ptr<AudioQueue> create(const PcmFormat &format);
    static void setFactory(Factory factory); // empty: back to the real device

    const PcmFormat &format() const { return m_format; }
    // False when the backend could not be opened.
    virtual bool isValid() const { return true; }

    // Callbacks run on the queue's own thread (or on the caller's for reset/stop).
    void setOutputCallback(OutputCallback cb);
    void setRunningCallback(RunningCallback cb);
    // Runs on the backend's thread without the queue's lock, each time the device has played more.
    void setHeardCallback(HeardCallback cb);
    // Runs on the backend's thread without the queue's lock.
    void setDeviceCallback(DeviceCallback cb);
    // True while the device is away: what is enqueued waits, and the clock stands, until it is
    // back; then it plays on from where the sound stopped.
    bool waitsForDevice() const;

    AudioQueueBuffer *allocateBuffer(uint32_t capacity);
    bool enqueueBuffer(AudioQueueBuffer *buffer);

    bool start();
    bool pause();
    // Drops every enqueued buffer (each goes back through the output callback); what the
    // device was given already still plays.
    bool reset();
    // Everything enqueued is decoded already; nothing to do for PCM.
    bool flush();
    // Immediately: drop what is enqueued; otherwise let it play out first.
    // Either way the clock starts again from 0.
    bool stop(bool immediately);

    bool isRunning() const;
    // Frames played since the last start after a stop; false when not started. With a device
    // that says what it has played, the frames it has played (heard), not those given to it.
    bool currentTime(double *sampleTime) const;
    bool setVolume(float v);
    float volume() const;

    // The buffer now playing (or last played) and how far into it, for position reports; as
    // the device has played it, like currentTime.
    struct PlayHead
    {
        bool valid = false;
        quint64 tag = 0;
        double tagTime = 0;
        qint64 framesInto = 0;
    };
    PlayHead playHead() const;

    // Asks for the heard callback as soon as the device has played up to `position`, in the
    // buffers' own numbering: tag + framesInto, for a caller that tags each buffer with the
    // number of its first frame. One watch at a time, the last asked for; -1: none. A device that
    // is read only when something is due reads itself at that frame.
    void watchHeard(qint64 position);

    // Bytes enqueued and not yet played.
    qint64 queuedBytes() const;
    // Where the end of what is enqueued falls on the clock of currentTime, in frames.
    qint64 queuedEndFrame() const;

    // Over every queue of the process: frames of audio given to the backends, and frames of
    // silence a device was given while its queue played and had run dry, between two frames of
    // audio (the lead-in, a pause, the wait for the first audio after a start or a reset and the
    // play-out of the end are none). An underrun of ours shows in the second.
    static qint64 framesOfAudioGiven();
    static qint64 framesOfSilenceWhilePlaying();

protected:
    explicit AudioQueue(const PcmFormat &format);

    // Called by the backend thread: fills up to `maxBytes` from the enqueued buffers.
    // Returns the bytes of audio written (the rest is the backend's silence).
    qint64 render(char *dst, qint64 maxBytes);
    // The backend gives its device silence for what a render leaves unfilled.
    virtual bool fillsWithSilence() const { return false; }
    // True while the backend should pull (started, not paused).
    bool wantsData() const;

    // Backend hooks, called without the queue's lock held.
    virtual void deviceStart() {}
    virtual void devicePause() {}
    virtual void deviceVolume(float) {}
    // Each public call by name, for backends that keep a log.
    virtual void called(const QString &) {}
    // Something changed that a waiting backend thread should look at.
    virtual void wake() {}
    // What the backend waits for has changed: a watch, or a stop that waits for the device.
    virtual void dueChanged() { wake(); }
    // The bytes a render just gave out, seen before anyone hears of the buffers (or the end)
    // they came from.
    virtual void rendered(const char *, qint64) {}
    // Stop the device: what it still holds is dropped (a stop at once, the end heard).
    virtual void deviceStop() {}
    // Frames the device was given and has not played yet: a stop after what is enqueued waits
    // for them and the backend calls endOfStopHeard() once they are heard.
    virtual bool deviceHoldsAudio() const { return false; }
    // The last frame of a stop after what is enqueued has been heard.
    void endOfStopHeard();
    // The backend's device has gone away, or is back.
    void deviceAway(bool away);
    // True while a stop waits for the device to play what it holds.
    bool endOfStopHeld() const;
    // True while the clock runs (started, not paused).
    bool isPlaying() const;
    // A backend whose device holds audio it has not played yet says so (true) and reports what it
    // has played through noteHeard(): the frame of the clock (as renderStart() gave it, for the
    // clock of `epoch`) up to which the device has played.
    virtual bool tellsHeard() const { return false; }
    // `runsTo`, when given: the device plays on from `frame` at the format's rate, without a break,
    // up to that frame of the clock (the audio given to it), so the clock moves on between two
    // reports as the device does.
    void noteHeard(quint64 epoch, qint64 frame, qint64 runsTo = -1);
    // The frame of the clock at which the watched position will be heard, once the audio that
    // holds it has been given out; -1 while there is none, or it is not given out yet.
    qint64 watchedFrame() const;
    // Within rendered(): the clock's frame of the first byte just given out, and its epoch (a
    // stop starts a new one).
    qint64 renderStart() const { return m_renderStart; }
    quint64 renderEpoch() const { return m_renderEpoch; }

    mutable std::mutex m_mutex;

private:
    void notifyRunning(bool running);
    // Sets a flag of the queue under its lock and, when it changed, tells the callback (without it).
    void change(bool &flag, bool value, const std::function<void(bool)> &callback);
    void dropQueued();
    PlayHead playHeadLocked() const;
    bool holdEndOfStop();
    void endStopLocked();

    PcmFormat m_format;
    std::vector<std::unique_ptr<AudioQueueBuffer>> m_allocated;
    std::deque<AudioQueueBuffer *> m_queued;
    qint64 m_headOffset = 0;
    qint64 m_queuedBytes = 0;
    OutputCallback m_outputCb;
    RunningCallback m_runningCb;
    HeardCallback m_heardCb;
    DeviceCallback m_deviceCb;
    bool m_away = false;
    bool m_running = false;
    bool m_playing = false;  // started and not paused
    bool m_stopping = false; // stop after what is enqueued
    bool m_endHeld = false;  // ...all given out, the device still plays it
    bool m_clockValid = false;
    qint64 m_framesPlayed = 0;
    float m_volume = 1.0f;
    PlayHead m_head;
    bool m_hadAudio = false; // audio given since the last start, reset or stop
    qint64 m_dryFrames = 0;  // silence given since that audio's last frame
    // What was given out, by clock frame, until the device has played it (only for a backend
    // that tells what it has played).
    struct Piece
    {
        qint64 frame;
        PlayHead head; // at the piece's first frame
        qint64 frames;
    };
    std::deque<Piece> m_pieces;
    qint64 m_heardFrame = 0;
    // Where the device's clock was last read, and how far it plays on from there.
    std::chrono::steady_clock::time_point m_heardAt;
    qint64 m_heardRunsTo = -1;
    mutable qint64 m_heardShown = 0; // the clock never goes back for those who read it
    qint64 m_watch = -1;
    quint64 m_epoch = 0;
    qint64 m_renderStart = 0; // written and read on the rendering thread
    quint64 m_renderEpoch = 0;
    qint64 heardLocked() const;
    qint64 watchedFrameLocked() const;
};

} // namespace cwaudio
