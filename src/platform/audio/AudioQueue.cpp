/*
 * Plays caller-filled PCM buffers in order through a backend that pulls bytes with render(), which
 * copies from the front buffer and hands finished ones back through the output callback. The same
 * m_mutex guards the buffer list, the flags and the clock; callbacks and device hooks run after it
 * is released, so they may call back into the queue. The clock counts frames given out or, for a
 * backend that reports through noteHeard(), frames heard. A stop that lets the queue play out ends
 * in render() or, when the device still holds audio, in endOfStopHeard().
 */
#include "platform/audio/AudioQueue.h"
#include "platform/audio/QtAudioQueue.h"
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace cwaudio {

namespace {
std::atomic<qint64> g_audioGiven{0};
std::atomic<qint64> g_silenceWhilePlaying{0};
std::mutex g_factoryMutex;
AudioQueue::Factory &factoryRef()
{
    // Built at the first call, so setFactory() also works from another file's static initialiser.
    // Callers hold g_factoryMutex while they use the reference.
    static AudioQueue::Factory f;
    return f;
}
} // namespace

AudioQueue::AudioQueue(const PcmFormat &format) : m_format(format)
{
}
AudioQueue::~AudioQueue() = default;

std::unique_ptr<AudioQueue> AudioQueue::create(const PcmFormat &format)
{
    // The factory is copied under the lock and run without it, so a factory that itself calls
    // setFactory() does not deadlock.
    Factory f;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        f = factoryRef();
    }
    if (f)
        return f(format);
    return std::make_unique<QtAudioQueue>(format);
}

void AudioQueue::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    factoryRef() = std::move(factory);
}

void AudioQueue::setOutputCallback(OutputCallback cb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputCb = std::move(cb);
}

void AudioQueue::setRunningCallback(RunningCallback cb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_runningCb = std::move(cb);
}

void AudioQueue::setHeardCallback(HeardCallback cb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heardCb = std::move(cb);
}

void AudioQueue::setDeviceCallback(DeviceCallback cb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceCb = std::move(cb);
}

bool AudioQueue::waitsForDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_away;
}

void AudioQueue::deviceAway(bool away)
{
    {
        // The clock stands while the device is away.
        std::lock_guard<std::mutex> lock(m_mutex);
        // With no frame to run on to, heardLocked() stops adding elapsed time, and readers keep
        // the furthest frame they were shown.
        if (away)
            m_heardRunsTo = -1;
    }
    change(m_away, away, m_deviceCb);
}

void AudioQueue::change(bool &flag, bool value, const std::function<void(bool)> &callback)
{
    // `callback` refers to a member that a setter may replace at any moment, so it is copied under
    // the lock and the copy is called. An unchanged value returns early, which is why a second
    // start() tells nobody.
    std::function<void(bool)> cb;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (flag == value)
            return;
        flag = value;
        cb = callback;
    }
    if (cb)
        cb(value);
}

AudioQueueBuffer *AudioQueue::allocateBuffer(uint32_t capacity)
{
    std::unique_ptr<AudioQueueBuffer> b;
    try {
        b = std::make_unique<AudioQueueBuffer>(capacity);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The queue owns the buffer until it is destroyed. Growth of the vector moves only the owning
    // pointers, so the raw pointer given to the caller stays valid.
    m_allocated.push_back(std::move(b));
    return m_allocated.back().get();
}

bool AudioQueue::enqueueBuffer(AudioQueueBuffer *buffer)
{
    // render() copies byteSize bytes without a further check, so a size beyond the capacity must
    // be refused here. A size of 0 is accepted: such a buffer comes back without adding any
    // frames.
    if (!buffer || buffer->byteSize > buffer->capacity())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued.push_back(buffer);
        m_queuedBytes += buffer->byteSize;
    }
    wake();
    return true;
}

void AudioQueue::notifyRunning(bool running)
{
    change(m_running, running, m_runningCb);
}

bool AudioQueue::start()
{
    called(QStringLiteral("start"));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before deviceStart(), because render() gives nothing while m_playing is false and a
        // backend may pull as soon as its device starts.
        m_playing = true;
        m_clockValid = true;
    }
    deviceStart();
    notifyRunning(true);
    wake();
    return true;
}

bool AudioQueue::pause()
{
    called(QStringLiteral("pause"));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only m_playing changes: the clock stays readable at its frame, and the running callback
        // is not told, since a paused queue still counts as running.
        m_playing = false;
    }
    devicePause();
    wake();
    return true;
}

bool AudioQueue::reset()
{
    called(QStringLiteral("reset"));
    // Unlike a stop, this leaves m_framesPlayed and the epoch alone, so the clock goes on from
    // where it was. A stop that was waiting for the queue to play out is cancelled.
    dropQueued();
    // The device stream stays open and plays out what it holds: closing it and opening a
    // new one lets the old stream's tail and the new one's start overlap at the server.
    if (isPlaying())
        deviceStart();
    wake();
    return true;
}

void AudioQueue::dropQueued()
{
    // The list is swapped out under the lock and handed back after it, so a callback that enqueues
    // again adds to the new, empty list and its buffer is not dropped.
    std::deque<AudioQueueBuffer *> dropped;
    OutputCallback cb;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_queued);
        m_stopping = false;
        m_endHeld = false;
        m_headOffset = 0;
        m_queuedBytes = 0;
        m_hadAudio = false;
        m_dryFrames = 0;
        cb = m_outputCb;
    }
    if (cb) {
        for (AudioQueueBuffer *b : dropped)
            cb(b);
    }
}

bool AudioQueue::flush()
{
    called(QStringLiteral("flush"));
    return true;
}

bool AudioQueue::stop(bool immediately)
{
    called(immediately ? QStringLiteral("stop 1") : QStringLiteral("stop 0"));
    if (!immediately) {
        bool drained;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            // Three ways on from here: buffers are left and render() finishes the stop later; the
            // queue is empty but the device holds audio, so the end is held; or nothing is left
            // and the stop completes below, as an immediate one does.
            drained = m_queued.empty();
        }
        // What is enqueued plays out (once started, if it is not yet), and then what the
        // device still holds.
        if (!drained) {
            wake();
            return true;
        }
        if (holdEndOfStop())
            return true;
    }
    dropQueued();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        endStopLocked();
        // Only this path clears the play head. After a play-out that ends in render(), m_head
        // still names the last buffer.
        m_head = PlayHead();
    }
    deviceStop();
    notifyRunning(false);
    wake();
    return true;
}

bool AudioQueue::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

// Called with m_mutex held. Between two reports the frame is estimated from the time passed: at
// 48000 Hz, a report of frame 1000 running to 2000 gives 1480 after 10 ms, and stays at 2000 from
// about 21 ms on.
qint64 AudioQueue::heardLocked() const
{
    if (!tellsHeard())
        return m_framesPlayed;
    qint64 heard = m_heardFrame;
    if (m_heardRunsTo > heard) {
        const auto since = std::chrono::steady_clock::now() - m_heardAt;
        const qint64 played = qint64(std::chrono::duration<double>(since).count() * m_format.sampleRate);
        heard = std::min(m_heardRunsTo, heard + std::max<qint64>(0, played));
    }
    // Never beyond what was given out, and never below an earlier answer: a new report slightly
    // behind the estimate makes the clock wait, not step back.
    m_heardShown = std::max(m_heardShown, std::min(heard, m_framesPlayed));
    return m_heardShown;
}

bool AudioQueue::currentTime(double *sampleTime) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_clockValid)
        return false;
    if (sampleTime)
        *sampleTime = double(heardLocked());
    return true;
}

void AudioQueue::noteHeard(quint64 epoch, qint64 frame, qint64 runsTo)
{
    HeardCallback cb;
    PlayHead head;
    qint64 heard = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A report from before the last stop carries an old epoch and would move the new clock to
        // a frame of the old one. An equal frame passes, since it still renews the time and the
        // run-to frame.
        if (epoch != m_epoch || frame < m_heardFrame)
            return;
        const bool moved = frame > m_heardFrame;
        m_heardFrame = frame;
        m_heardAt = std::chrono::steady_clock::now();
        m_heardRunsTo = runsTo;
        // What lies wholly before the piece now heard is done with.
        while (m_pieces.size() > 1 && m_pieces[1].frame <= m_heardFrame)
            m_pieces.pop_front();
        const qint64 watched = watchedFrameLocked();
        // The watch is met, so it is cleared even when no heard callback is set.
        if (watched >= 0 && watched <= m_heardFrame)
            m_watch = -1;
        if (!moved || !m_heardCb)
            return;
        cb = m_heardCb;
        head = playHeadLocked();
        heard = heardLocked();
    }
    cb(head, heard);
}

bool AudioQueue::setVolume(float v)
{
    v = std::clamp(v, 0.0f, 1.0f);
    called(QStringLiteral("volume %1").arg(double(v)));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_volume = v;
    }
    deviceVolume(v);
    return true;
}

float AudioQueue::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

void AudioQueue::watchHeard(qint64 position)
{
    bool givenOut = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_watch == position)
            return;
        m_watch = position;
        givenOut = watchedFrameLocked() >= 0;
    }
    // Audio not given out yet is planned for when it is.
    if (givenOut)
        dueChanged();
}

qint64 AudioQueue::watchedFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return watchedFrameLocked();
}

qint64 AudioQueue::watchedFrameLocked() const
{
    if (m_watch < 0)
        return -1;
    // Finds the first piece that ends after the watched position. With tag 5000, framesInto 200,
    // 300 frames and clock frame 900, the piece covers positions 5200 to 5499: position 5350 is
    // heard at 1050, and an earlier one such as 5100 at 900, the piece's start.
    for (const Piece &p : m_pieces) {
        const qint64 start = qint64(p.head.tag) + p.head.framesInto;
        if (m_watch < start + p.frames)
            return p.frame + std::max<qint64>(0, m_watch - start);
    }
    return -1;
}

AudioQueue::PlayHead AudioQueue::playHead() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return playHeadLocked();
}

AudioQueue::PlayHead AudioQueue::playHeadLocked() const
{
    if (!tellsHeard())
        return m_head;
    // Takes the last piece that starts at or before the heard frame. The min() below keeps the
    // head within that piece when the next one does not follow directly in the list.
    const qint64 heard = heardLocked();
    const Piece *at = nullptr;
    for (const Piece &p : m_pieces) {
        if (p.frame > heard)
            break;
        at = &p;
    }
    if (!at)
        return PlayHead();
    PlayHead h = at->head;
    h.framesInto += std::min(heard - at->frame, at->frames);
    return h;
}

qint64 AudioQueue::queuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queuedBytes;
}

qint64 AudioQueue::queuedEndFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_framesPlayed counts frames given out, not heard, and m_queuedBytes excludes what render()
    // has already copied from the front buffer, so the sum counts no frame twice.
    return (m_clockValid ? m_framesPlayed : 0) + m_queuedBytes / m_format.bytesPerFrame();
}

qint64 AudioQueue::framesOfAudioGiven()
{
    return g_audioGiven.load();
}

qint64 AudioQueue::framesOfSilenceWhilePlaying()
{
    return g_silenceWhilePlaying.load();
}

bool AudioQueue::wantsData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing && !m_queued.empty();
}

qint64 AudioQueue::render(char *dst, qint64 maxBytes)
{
    std::vector<AudioQueueBuffer *> done;
    OutputCallback cb;
    HeardCallback heardCb;
    PlayHead head;
    qint64 heard = 0;
    bool endOfStop = false;
    qint64 written = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_playing)
            return 0;
        const int bpf = m_format.bytesPerFrame();
        // Only whole frames are given out: with 4 bytes per frame, a request for 1027 bytes
        // becomes 1024.
        maxBytes -= maxBytes % bpf;
        // Noted before any copying, so that rendered() can place its bytes on the clock. The epoch
        // lets noteHeard() tell later whether a stop came in between.
        m_renderStart = m_framesPlayed;
        m_renderEpoch = m_epoch;
        const bool keep = tellsHeard();
        while (written < maxBytes && !m_queued.empty()) {
            AudioQueueBuffer *b = m_queued.front();
            const qint64 n = std::min<qint64>(maxBytes - written, qint64(b->byteSize) - m_headOffset);
            if (n > 0) {
                // m_framesPlayed moves only after the loop, so the bytes already written are
                // added: at frame 1000 with 400 bytes written and 4 per frame, the piece starts at
                // 1100.
                if (keep)
                    m_pieces.push_back(
                        {m_framesPlayed + written / bpf, {true, b->tag, b->tagTime, m_headOffset / bpf}, n / bpf});
                std::memcpy(dst + written, b->data.get() + m_headOffset, size_t(n));
                written += n;
                m_headOffset += n;
                m_queuedBytes -= n;
            }
            m_head.valid = true;
            m_head.tag = b->tag;
            m_head.tagTime = b->tagTime;
            m_head.framesInto = m_headOffset / bpf;
            // Also true at once for an empty buffer, which keeps it from blocking the queue.
            if (m_headOffset >= qint64(b->byteSize)) {
                m_queued.pop_front();
                m_headOffset = 0;
                done.push_back(b);
            }
        }
        m_framesPlayed += written / bpf;
        if (written > 0) {
            g_audioGiven += written / bpf;
            // The silence before this audio was a gap in it.
            g_silenceWhilePlaying += m_dryFrames;
            m_dryFrames = 0;
            m_hadAudio = true;
        }
        // Held back in m_dryFrames until more audio arrives; a reset or stop discards it, so
        // trailing silence is never counted as a gap.
        if (m_hadAudio && written < maxBytes && fillsWithSilence())
            m_dryFrames += (maxBytes - written) / bpf;
        cb = m_outputCb;
        // A device that says what it has played tells of it through noteHeard().
        if (written > 0 && !keep && m_heardCb) {
            heardCb = m_heardCb;
            head = m_head;
            heard = m_framesPlayed;
        }
        // While the end is held, endOfStopHeard() finishes the stop, so it is not started again
        // here.
        endOfStop = m_stopping && m_queued.empty() && !m_endHeld;
    }
    if (written > 0)
        rendered(dst, written);
    if (heardCb)
        heardCb(head, heard);
    if (cb) {
        for (AudioQueueBuffer *b : done)
            cb(b);
    }
    if (endOfStop && !holdEndOfStop()) {
        {
            // The lock was released for the callbacks, so the conditions seen earlier are checked
            // again before the clock is cleared.
            std::lock_guard<std::mutex> lock(m_mutex);
            // A buffer enqueued from the callback keeps the queue going.
            if (!m_queued.empty() || !m_stopping)
                return written;
            endStopLocked();
        }
        deviceStop();
        notifyRunning(false);
    }
    return written;
}

bool AudioQueue::holdEndOfStop()
{
    if (!deviceHoldsAudio())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop cancelled or a buffer enqueued since the caller looked means there is no end to
        // wait for.
        if (!m_stopping || !m_queued.empty())
            return false;
        m_endHeld = true;
    }
    dueChanged();
    return true;
}

void AudioQueue::endOfStopHeard()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_endHeld)
            return;
        m_endHeld = false;
        // A buffer was enqueued during the wait, or the stop was withdrawn. In the first case
        // m_stopping stays set, so render() comes to the end again after that buffer.
        if (!m_stopping || !m_queued.empty())
            return;
        endStopLocked();
    }
    deviceStop();
    notifyRunning(false);
}

bool AudioQueue::endOfStopHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_endHeld;
}

bool AudioQueue::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

// Called with m_mutex held. It puts the clock back to 0 and raises the epoch, so late device
// reports are ignored. The caller follows with deviceStop() and notifyRunning(false) once the lock
// is released.
void AudioQueue::endStopLocked()
{
    m_playing = false;
    m_stopping = false;
    m_endHeld = false;
    m_clockValid = false;
    m_framesPlayed = 0;
    m_hadAudio = false;
    m_dryFrames = 0;
    m_heardFrame = 0;
    m_heardRunsTo = -1;
    m_heardShown = 0;
    m_watch = -1;
    ++m_epoch;
    m_pieces.clear();
}

} // namespace cwaudio
