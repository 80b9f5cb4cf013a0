#pragma once
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioQueue.h"
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace cwaudio {

class AudioFilePlayer;

class AudioFilePlayerDelegate
{
public:
    virtual ~AudioFilePlayerDelegate() = default;
    // Called on the player's queue when the current file has been read to its end,
    // while its last buffers still play. An empty URL means there is no next file;
    // AudioFilePlayer::nextFilePending() that it is still on its way (see continueWith).
    virtual QUrl audioFilePlayerNextURL(AudioFilePlayer *player) = 0;
    virtual void audioFilePlayerStateChanged(AudioFilePlayer *, int /*state*/) {}
    // Called on the player's queue when a file cannot be opened (it is then skipped).
    virtual void audioFilePlayerOpenFailed(AudioFilePlayer *, const QUrl & /*url*/) {}
    // Called on the player's queue once the device has begun to play a file given to the
    // player (its first frame, or the place a start or seek put it at, has been heard). The
    // URL is the one the player was given, fragment and all.
    virtual void audioFilePlayerHeard(AudioFilePlayer *, const QUrl & /*url*/) {}
    // Called on the player's queue when the output's device goes away (no sound server, or it has
    // gone: what was given to it waits, and nothing is heard) and when it is back.
    virtual void audioFilePlayerDeviceAway(AudioFilePlayer *, bool /*away*/) {}
};

// Plays local audio files (FLAC in practice) one after another with no gap: the next
// file is decoded straight behind the current one into the same output stream, and the
// resampler goes on across the join when the format stays the same.
// All work runs on one processing queue (a thread of its own); the public calls only
// post to it, so they may be made from any thread, the delegate's callbacks included.
class AudioFilePlayer
{
public:
    enum State { Stopped = 0, Playing = 1, Paused = 2 };

    // `kind` says how files are opened (slices: FLAC only).
    explicit AudioFilePlayer(InputKind kind = InputKind::Probe);
    ~AudioFilePlayer();
    AudioFilePlayer(const AudioFilePlayer &) = delete;
    AudioFilePlayer &operator=(const AudioFilePlayer &) = delete;

    void setDelegate(AudioFilePlayerDelegate *delegate);

    // Plays `url` from `startSeconds` into it, dropping whatever played before.
    void play(const QUrl &url, double startSeconds = 0);
    // With flush: drop what is buffered and go on with `url` at once, from `startSeconds` into
    // it (opened and placed in one step, so nothing of the file before that place, or of the
    // file after it, is read first). Without: `url` follows the current file (in place of
    // asking the delegate).
    void setNextURL(const QUrl &url, bool flush, double startSeconds = 0);
    // Seeks in the current file; with flush the buffered audio is dropped, without it
    // plays out first.
    void seekToTime(double seconds, bool flush);
    // Runs `fn` on the processing queue, in order with the calls above.
    void dispatch(std::function<void()> fn);

    // What a delegate answers for a next file it does not have yet: what was read plays on, and
    // the output waits with silence once that has run out, until continueWith() brings the file
    // (straight behind what was read) or an empty URL (nothing follows: the end plays out).
    static QUrl nextFilePending();
    void continueWith(const QUrl &url);
    // Seconds of audio handed to the output that the device has not played yet (from any thread).
    double secondsUnheard() const;
    // The output waits for its device, which is away (from any thread).
    bool waitsForDevice() const;

    void pause();
    void resume();
    void stop();

    int state() const { return m_state.load(); }
    // Seconds of the file now heard (the join moves it to the next file's start).
    double secondsPlayed() const;
    // The file now heard and how far into it; invalid before anything is heard.
    struct Heard
    {
        bool valid = false;
        QUrl url;
        double seconds = 0;
    };
    Heard heard() const;
    // 0..100
    void setVolume(double volume);
    double volume() const { return m_volume.load(); }

    int outputRate() const { return m_outputRate.load(); }
    // The output now in use (replaced on the processing queue when the device rate changes).
    AudioQueue *outputQueue() const;

    // Frames per output buffer and number of buffers (about 1.5 s ahead at 44.1 kHz).
    static constexpr uint32_t kBufferFrames = 16384;
    static constexpr int kBufferCount = 4;

private:
    void post(std::function<void()> fn);
    void run();
    std::shared_ptr<AudioQueue> currentQueue() const;
    void setState(int s);
    AudioFilePlayerDelegate *delegate() const;
    // Drops what is buffered and plays `url` from its start, unless `run` is over.
    void startFile(const QUrl &url, quint64 run, double startSeconds);
    bool ensureQueue();
    // The output reads its device when the watched frame is due.
    void watchOnDevice();
    bool openFile(const QUrl &url, bool keepConverter);
    void markSegment(double secondsAtStart);
    void flushOutput();
    void produce();
    void enqueuePending(bool all);
    void startWhenFilled();
    void finishDrain();
    void endHeard();
    // Tells the delegate of a file the device has begun to play.
    void reportHeard();
    // Nothing follows what was read: the converter's tail goes out and the end plays out.
    void endOfInput();

    struct Segment
    {
        qint64 frame;
        double seconds;
        QUrl url;
        quint64 number;
    };

    const InputKind m_inputKind;
    AudioFilePlayerDelegate *m_delegate = nullptr;
    // Written only on the processing queue, under m_queueMutex; other threads read it
    // under that lock and keep a reference while they use it.
    std::shared_ptr<AudioQueue> m_queue;
    mutable std::mutex m_queueMutex;
    AudioDecoder m_decoder;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_commands;
    std::deque<AudioQueueBuffer *> m_free;
    bool m_quit = false;

    // Processing-queue state.
    bool m_active = false;       // a file is open and being read
    bool m_draining = false;     // last file read; the queue plays out
    bool m_awaitingNext = false; // file read; the delegate still fetches the next one
    bool m_endAsked = false;     // ...every buffer back; the device plays out what it holds
    bool m_startPending = false; // a new file starts the queue once every buffer is filled
    bool m_deviceIdle = false;   // the output has stopped running (under m_mutex)
    bool m_heardMoved = false;   // the device reached m_watchFrame (under m_mutex)
    QUrl m_queuedNext;
    QUrl m_openUrl;              // the file being read
    QByteArray m_pending;        // decoded, not yet in a buffer
    qint64 m_producedFrames = 0; // frames put into the output stream so far
    qint64 m_enqueuedFrames = 0;

    mutable std::mutex m_segMutex;
    std::deque<Segment> m_segments;
    qint64 m_floorFrame = 0;
    quint64 m_segmentsMade = 0;
    quint64 m_segmentReported = 0; // the number of the segment the delegate was told of
    // The first frame of the next segment not yet reported: the output's thread wakes the
    // processing queue once the device has played up to it.
    std::atomic<qint64> m_watchFrame{std::numeric_limits<qint64>::max()};

    std::atomic<int> m_state{Stopped};
    std::atomic<double> m_volume{100};
    std::atomic<int> m_outputRate{0};
    std::atomic<quint64> m_run{0};
    std::thread m_thread;
};

} // namespace cwaudio
