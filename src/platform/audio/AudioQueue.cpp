#include "platform/audio/AudioQueue.h"
#include "platform/audio/QtAudioQueue.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <QString>

namespace cwaudio {

namespace {
std::atomic<qint64> g_audioGiven{0};
std::atomic<qint64> g_silenceWhilePlaying{0};
std::mutex g_factoryMutex;
AudioQueue::Factory &factoryRef()
{
    static AudioQueue::Factory f;
    return f;
}
} // namespace

AudioQueue::AudioQueue(const PcmFormat &format) : format_(format) {}
AudioQueue::~AudioQueue() = default;

std::unique_ptr<AudioQueue> AudioQueue::create(const PcmFormat &format)
{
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
    std::lock_guard<std::mutex> lock(mutex_);
    outputCb_ = std::move(cb);
}

void AudioQueue::setRunningCallback(RunningCallback cb)
{
    std::lock_guard<std::mutex> lock(mutex_);
    runningCb_ = std::move(cb);
}

void AudioQueue::setHeardCallback(HeardCallback cb)
{
    std::lock_guard<std::mutex> lock(mutex_);
    heardCb_ = std::move(cb);
}

void AudioQueue::setDeviceCallback(DeviceCallback cb)
{
    std::lock_guard<std::mutex> lock(mutex_);
    deviceCb_ = std::move(cb);
}

bool AudioQueue::waitsForDevice() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return away_;
}

void AudioQueue::deviceAway(bool away)
{
    {
        // The clock stands while the device is away.
        std::lock_guard<std::mutex> lock(mutex_);
        if (away)
            heardRunsTo_ = -1;
    }
    change(away_, away, deviceCb_);
}

void AudioQueue::change(bool &flag, bool value, const std::function<void(bool)> &callback)
{
    std::function<void(bool)> cb;
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
    std::lock_guard<std::mutex> lock(mutex_);
    allocated_.push_back(std::move(b));
    return allocated_.back().get();
}

bool AudioQueue::enqueueBuffer(AudioQueueBuffer *buffer)
{
    if (!buffer || buffer->byteSize > buffer->capacity())
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(buffer);
        queuedBytes_ += buffer->byteSize;
    }
    wake();
    return true;
}

void AudioQueue::notifyRunning(bool running)
{
    change(running_, running, runningCb_);
}

bool AudioQueue::start()
{
    called(QStringLiteral("start"));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = true;
        clockValid_ = true;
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
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = false;
    }
    devicePause();
    wake();
    return true;
}

bool AudioQueue::reset()
{
    called(QStringLiteral("reset"));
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
    std::deque<AudioQueueBuffer *> dropped;
    OutputCallback cb;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queued_);
        stopping_ = false;
        endHeld_ = false;
        headOffset_ = 0;
        queuedBytes_ = 0;
        hadAudio_ = false;
        dryFrames_ = 0;
        cb = outputCb_;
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
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            drained = queued_.empty();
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
        std::lock_guard<std::mutex> lock(mutex_);
        endStopLocked();
        head_ = PlayHead();
    }
    deviceStop();
    notifyRunning(false);
    wake();
    return true;
}

bool AudioQueue::isRunning() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

qint64 AudioQueue::heardLocked() const
{
    if (!tellsHeard())
        return framesPlayed_;
    qint64 heard = heardFrame_;
    if (heardRunsTo_ > heard) {
        const auto since = std::chrono::steady_clock::now() - heardAt_;
        const qint64 played = qint64(std::chrono::duration<double>(since).count() * format_.sampleRate);
        heard = std::min(heardRunsTo_, heard + std::max<qint64>(0, played));
    }
    heardShown_ = std::max(heardShown_, std::min(heard, framesPlayed_));
    return heardShown_;
}

bool AudioQueue::currentTime(double *sampleTime) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!clockValid_)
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
        std::lock_guard<std::mutex> lock(mutex_);
        if (epoch != epoch_ || frame < heardFrame_)
            return;
        const bool moved = frame > heardFrame_;
        heardFrame_ = frame;
        heardAt_ = std::chrono::steady_clock::now();
        heardRunsTo_ = runsTo;
        // What lies wholly before the piece now heard is done with.
        while (pieces_.size() > 1 && pieces_[1].frame <= heardFrame_)
            pieces_.pop_front();
        const qint64 watched = watchedFrameLocked();
        if (watched >= 0 && watched <= heardFrame_)
            watch_ = -1;
        if (!moved || !heardCb_)
            return;
        cb = heardCb_;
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
        std::lock_guard<std::mutex> lock(mutex_);
        volume_ = v;
    }
    deviceVolume(v);
    return true;
}

float AudioQueue::volume() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void AudioQueue::watchHeard(qint64 position)
{
    bool givenOut = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (watch_ == position)
            return;
        watch_ = position;
        givenOut = watchedFrameLocked() >= 0;
    }
    // Audio not given out yet is planned for when it is.
    if (givenOut)
        dueChanged();
}

qint64 AudioQueue::watchedFrame() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return watchedFrameLocked();
}

qint64 AudioQueue::watchedFrameLocked() const
{
    if (watch_ < 0)
        return -1;
    for (const Piece &p : pieces_) {
        const qint64 start = qint64(p.head.tag) + p.head.framesInto;
        if (watch_ < start + p.frames)
            return p.frame + std::max<qint64>(0, watch_ - start);
    }
    return -1;
}

AudioQueue::PlayHead AudioQueue::playHead() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return playHeadLocked();
}

AudioQueue::PlayHead AudioQueue::playHeadLocked() const
{
    if (!tellsHeard())
        return head_;
    const qint64 heard = heardLocked();
    const Piece *at = nullptr;
    for (const Piece &p : pieces_) {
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
    std::lock_guard<std::mutex> lock(mutex_);
    return queuedBytes_;
}

qint64 AudioQueue::queuedEndFrame() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return (clockValid_ ? framesPlayed_ : 0) + queuedBytes_ / format_.bytesPerFrame();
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
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_ && !queued_.empty();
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
        std::lock_guard<std::mutex> lock(mutex_);
        if (!playing_)
            return 0;
        const int bpf = format_.bytesPerFrame();
        maxBytes -= maxBytes % bpf;
        renderStart_ = framesPlayed_;
        renderEpoch_ = epoch_;
        const bool keep = tellsHeard();
        while (written < maxBytes && !queued_.empty()) {
            AudioQueueBuffer *b = queued_.front();
            const qint64 n = std::min<qint64>(maxBytes - written, qint64(b->byteSize) - headOffset_);
            if (n > 0) {
                if (keep)
                    pieces_.push_back({framesPlayed_ + written / bpf, {true, b->tag, b->tagTime, headOffset_ / bpf}, n / bpf});
                std::memcpy(dst + written, b->data.get() + headOffset_, size_t(n));
                written += n;
                headOffset_ += n;
                queuedBytes_ -= n;
            }
            head_.valid = true;
            head_.tag = b->tag;
            head_.tagTime = b->tagTime;
            head_.framesInto = headOffset_ / bpf;
            if (headOffset_ >= qint64(b->byteSize)) {
                queued_.pop_front();
                headOffset_ = 0;
                done.push_back(b);
            }
        }
        framesPlayed_ += written / bpf;
        if (written > 0) {
            g_audioGiven += written / bpf;
            // The silence before this audio was a gap in it.
            g_silenceWhilePlaying += dryFrames_;
            dryFrames_ = 0;
            hadAudio_ = true;
        }
        if (hadAudio_ && written < maxBytes && fillsWithSilence())
            dryFrames_ += (maxBytes - written) / bpf;
        cb = outputCb_;
        // A device that says what it has played tells of it through noteHeard().
        if (written > 0 && !keep && heardCb_) {
            heardCb = heardCb_;
            head = head_;
            heard = framesPlayed_;
        }
        endOfStop = stopping_ && queued_.empty() && !endHeld_;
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
            std::lock_guard<std::mutex> lock(mutex_);
            // A buffer enqueued from the callback keeps the queue going.
            if (!queued_.empty() || !stopping_)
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
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_ || !queued_.empty())
            return false;
        endHeld_ = true;
    }
    dueChanged();
    return true;
}

void AudioQueue::endOfStopHeard()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!endHeld_)
            return;
        endHeld_ = false;
        if (!stopping_ || !queued_.empty())
            return;
        endStopLocked();
    }
    deviceStop();
    notifyRunning(false);
}

bool AudioQueue::endOfStopHeld() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return endHeld_;
}

bool AudioQueue::isPlaying() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
}

void AudioQueue::endStopLocked()
{
    playing_ = false;
    stopping_ = false;
    endHeld_ = false;
    clockValid_ = false;
    framesPlayed_ = 0;
    hadAudio_ = false;
    dryFrames_ = 0;
    heardFrame_ = 0;
    heardRunsTo_ = -1;
    heardShown_ = 0;
    watch_ = -1;
    ++epoch_;
    pieces_.clear();
}

} // namespace cwaudio
