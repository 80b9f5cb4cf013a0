#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioDevice.h"
#include <algorithm>
#include <cstring>

namespace cwaudio {

namespace {
constexpr int kPacketsPerRead = 4;

QString localPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.toString();
    return url.path();   // "file://localhost/..." and the like
}
} // namespace

AudioFilePlayer::AudioFilePlayer(InputKind kind) : inputKind_(kind)
{
    thread_ = std::thread([this] { run(); });
}

AudioFilePlayer::~AudioFilePlayer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
    if (queue_) {
        queue_->setDeviceCallback({});
        queue_->stop(true);
    }
    queue_.reset();
}

void AudioFilePlayer::setDelegate(AudioFilePlayerDelegate *delegate)
{
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = delegate;
}

void AudioFilePlayer::post(std::function<void()> fn)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(fn));
    }
    cv_.notify_all();
}

void AudioFilePlayer::dispatch(std::function<void()> fn)
{
    post(std::move(fn));
}

AudioFilePlayerDelegate *AudioFilePlayer::delegate() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_;
}

void AudioFilePlayer::setState(int s)
{
    const int old = state_.exchange(s);
    if (old == s)
        return;
    AudioFilePlayerDelegate *d = delegate();
    if (d)
        d->audioFilePlayerStateChanged(this, s);
}

void AudioFilePlayer::play(const QUrl &url, double startSeconds)
{
    const quint64 run = ++run_;
    setState(Playing);
    post([this, url, run, startSeconds] { startFile(url, run, startSeconds); });
}

void AudioFilePlayer::setNextURL(const QUrl &url, bool flush, double startSeconds)
{
    if (!flush) {
        post([this, url] { queuedNext_ = url; });
        return;
    }
    if (state_.load() == Stopped) {
        play(url, startSeconds);
        return;
    }
    const quint64 run = run_.load();
    post([this, url, run, startSeconds] { startFile(url, run, startSeconds); });
}

QUrl AudioFilePlayer::nextFilePending()
{
    static const QUrl pending(QStringLiteral("cw-next-pending:"));
    return pending;
}

void AudioFilePlayer::continueWith(const QUrl &url)
{
    const quint64 run = run_.load();
    post([this, url, run] {
        // Stopped, restarted or sent elsewhere since: the answer is for a wait that is over.
        if (run != run_.load() || !awaitingNext_)
            return;
        awaitingNext_ = false;
        if (!url.isEmpty() && openFile(url, true)) {
            markSegment(0);
            return;
        }
        endOfInput();
    });
}

std::shared_ptr<AudioQueue> AudioFilePlayer::currentQueue() const
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_;
}

double AudioFilePlayer::secondsUnheard() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    const int rate = outputRate_.load();
    if (!queue || rate <= 0)
        return 0;
    double heard = 0;
    if (!queue->currentTime(&heard))
        heard = 0;
    return std::max(0.0, (double(queue->queuedEndFrame()) - heard) / rate);
}

bool AudioFilePlayer::waitsForDevice() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    return queue && queue->waitsForDevice();
}

void AudioFilePlayer::startFile(const QUrl &url, quint64 run, double startSeconds)
{
    if (run != run_.load())
        return;   // stopped or restarted since
    flushOutput();
    {
        // Where the flush lands, for what is heard meanwhile: else, until the file is open, the
        // last place before it would be a file read ahead and dropped.
        std::lock_guard<std::mutex> lock(segMutex_);
        segments_.push_back({producedFrames_, startSeconds > 0 ? startSeconds : 0, url, ++segmentsMade_});
    }
    queuedNext_ = QUrl();
    if (!ensureQueue() || !openFile(url, false)) {
        active_ = false;
        if (queue_)
            queue_->stop(true);
        if (run == run_.load())
            setState(Stopped);
        return;
    }
    if (startSeconds > 0)
        decoder_.seek(startSeconds);
    markSegment(startSeconds > 0 ? startSeconds : 0);
    // The device's first fill takes far more than one buffer: starting before the decoder is
    // that far ahead leaves silence in the audio under load.
    startPending_ = true;
}

void AudioFilePlayer::startWhenFilled()
{
    if (!startPending_)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty() && active_)
            return;
    }
    startPending_ = false;
    if (state_.load() == Playing && queue_)
        queue_->start();
}

void AudioFilePlayer::seekToTime(double seconds, bool flush)
{
    post([this, seconds, flush] {
        if (!active_ && !draining_)
            return;
        if (!decoder_.isOpen())
            return;
        if (flush)
            flushOutput();
        decoder_.seek(seconds);
        active_ = true;
        awaitingNext_ = false;
        if (draining_) {
            // The play-out of the end was under way; the file goes on from the new place.
            draining_ = false;
            if (endAsked_ && queue_)
                queue_->reset();   // calls off the stop that waited for the device
            endAsked_ = false;
            if (state_.load() == Playing)
                queue_->start();
        }
        markSegment(seconds);
    });
}

void AudioFilePlayer::pause()
{
    if (state_.load() == Stopped)
        return;
    setState(Paused);
    post([this] {
        if (queue_)
            queue_->pause();
    });
}

void AudioFilePlayer::resume()
{
    if (state_.load() != Paused)
        return;
    setState(Playing);
    post([this] {
        if (queue_ && (active_ || draining_ || awaitingNext_))
            queue_->start();
    });
}

void AudioFilePlayer::stop()
{
    ++run_;
    setState(Stopped);
    post([this] {
        active_ = false;
        draining_ = false;
        awaitingNext_ = false;
        endAsked_ = false;
        startPending_ = false;
        queuedNext_ = QUrl();
        decoder_.close();
        if (queue_)
            queue_->stop(true);
        pending_.clear();
    });
}

void AudioFilePlayer::setVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 100.0);
    volume_.store(volume);
    post([this, volume] {
        if (queue_)
            queue_->setVolume(float(volume / 100.0));
    });
}

bool AudioFilePlayer::ensureQueue()
{
    const double nominal = AudioDevice::defaultNominalSampleRate();
    int rate = nominal > 0 ? int(nominal) : 0;
    if (queue_ && queue_->isValid() && (rate <= 0 || queue_->format().sampleRate == rate))
        return true;
    // No device now: the output is made all the same and waits for one.
    if (rate <= 0)
        rate = AudioDevice::rateWithoutDevice();
    if (queue_) {
        // What the old output says of its device after this is no news for anyone.
        queue_->setDeviceCallback({});
        queue_->stop(true);
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.reset();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.clear();
    }
    PcmFormat f;
    f.sampleRate = rate;
    auto q = AudioQueue::create(f);
    if (!q || !q->isValid())
        return false;
    q->setRunningCallback([this](bool running) {
        if (running)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            deviceIdle_ = true;
        }
        cv_.notify_all();
    });
    q->setHeardCallback([this](const AudioQueue::PlayHead &head, qint64) {
        if (!head.valid || qint64(head.tag) + head.framesInto < watchFrame_.load())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            heardMoved_ = true;
        }
        cv_.notify_all();
    });
    q->setDeviceCallback([this](bool away) {
        post([this, away] {
            if (AudioFilePlayerDelegate *d = delegate())
                d->audioFilePlayerDeviceAway(this, away);
        });
    });
    q->setOutputCallback([this](AudioQueueBuffer *b) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(b);
        }
        cv_.notify_all();
    });
    std::deque<AudioQueueBuffer *> buffers;
    for (int i = 0; i < kBufferCount; ++i)
        buffers.push_back(q->allocateBuffer(kBufferFrames * uint32_t(f.bytesPerFrame())));
    q->setVolume(float(volume_.load() / 100.0));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_ = std::move(buffers);
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_ = std::move(q);
    }
    outputRate_.store(rate);
    return true;
}

bool AudioFilePlayer::openFile(const QUrl &url, bool keepConverter)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return false;
    QByteArray tail;
    const bool ok = decoder_.open(path, queue_->format().sampleRate, keepConverter, &tail, inputKind_);
    if (!ok) {
        if (AudioFilePlayerDelegate *d = delegate())
            d->audioFilePlayerOpenFailed(this, url);
    }
    if (!tail.isEmpty()) {
        pending_.append(tail);
        producedFrames_ += tail.size() / 4;
    }
    active_ = ok;
    draining_ = false;
    awaitingNext_ = false;
    endAsked_ = false;
    if (ok)
        openUrl_ = url;
    return ok;
}

void AudioFilePlayer::markSegment(double secondsAtStart)
{
    std::lock_guard<std::mutex> lock(segMutex_);
    segments_.push_back({producedFrames_, secondsAtStart, openUrl_, ++segmentsMade_});
    while (segments_.size() > 64)
        segments_.pop_front();
    if (producedFrames_ < watchFrame_.load())
        watchFrame_.store(producedFrames_);
    watchOnDevice();
}

void AudioFilePlayer::watchOnDevice()
{
    const qint64 frame = watchFrame_.load();
    if (queue_)
        queue_->watchHeard(frame == std::numeric_limits<qint64>::max() ? -1 : frame);
}

void AudioFilePlayer::reportHeard()
{
    if (!queue_)
        return;
    const AudioQueue::PlayHead head = queue_->playHead();
    QUrl url;
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(segMutex_);
        const qint64 frame = head.valid ? qint64(head.tag) + head.framesInto : -1;
        // What a flush dropped is never reported (the device may still play some of it): until
        // the device is past it, the first segment after the flush is watched for.
        const bool dropped = frame < floorFrame_;
        const Segment *seg = nullptr;
        qint64 next = std::numeric_limits<qint64>::max();
        for (const Segment &s : segments_) {
            if (dropped ? s.frame >= floorFrame_ : s.frame > frame) {
                next = s.frame;
                break;
            }
            seg = &s;
        }
        watchFrame_.store(next);
        if (!dropped && seg && seg->number != segmentReported_) {
            segmentReported_ = seg->number;
            url = seg->url;
            tell = true;
        }
    }
    watchOnDevice();
    if (!tell)
        return;
    if (AudioFilePlayerDelegate *d = delegate())
        d->audioFilePlayerHeard(this, url);
}

void AudioFilePlayer::flushOutput()
{
    endAsked_ = false;
    pending_.clear();
    if (queue_)
        queue_->reset();
    enqueuedFrames_ = producedFrames_;
    std::lock_guard<std::mutex> lock(segMutex_);
    floorFrame_ = producedFrames_;
    watchFrame_.store(floorFrame_);
    watchOnDevice();
}

AudioQueue *AudioFilePlayer::outputQueue() const
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.get();
}

double AudioFilePlayer::secondsPlayed() const
{
    return heard().seconds;
}

AudioFilePlayer::Heard AudioFilePlayer::heard() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    if (!queue || state_.load() == Stopped)
        return {};
    const AudioQueue::PlayHead head = queue->playHead();
    const int rate = outputRate_.load();
    if (rate <= 0)
        return {};
    std::lock_guard<std::mutex> lock(segMutex_);
    qint64 frame = head.valid ? qint64(head.tag) + head.framesInto : 0;
    if (frame < floorFrame_)
        frame = floorFrame_;
    const Segment *seg = nullptr;
    for (const Segment &s : segments_) {
        if (s.frame <= frame)
            seg = &s;
    }
    if (!seg)
        return {};
    return {true, seg->url, seg->seconds + double(frame - seg->frame) / rate};
}

void AudioFilePlayer::enqueuePending(bool all)
{
    const qint64 bufferBytes = qint64(kBufferFrames) * 4;
    for (;;) {
        if (pending_.isEmpty())
            return;
        if (!all && pending_.size() < bufferBytes)
            return;
        AudioQueueBuffer *b = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (free_.empty())
                return;
            b = free_.front();
            free_.pop_front();
        }
        const qint64 n = std::min<qint64>(bufferBytes, pending_.size());
        std::memcpy(b->data.get(), pending_.constData(), size_t(n));
        b->byteSize = uint32_t(n);
        b->tag = quint64(enqueuedFrames_);
        b->tagTime = 0;
        pending_.remove(0, n);
        enqueuedFrames_ += n / 4;
        queue_->enqueueBuffer(b);
    }
}

void AudioFilePlayer::produce()
{
    const qint64 bufferBytes = qint64(kBufferFrames) * 4;
    while (active_ && pending_.size() < bufferBytes) {
        const qint64 before = pending_.size();
        const AudioDecoder::Status st = decoder_.read(kPacketsPerRead, pending_, false);
        producedFrames_ += (pending_.size() - before) / 4;
        if (st == AudioDecoder::Status::Data)
            continue;
        // End of this file: go on with the next one, straight behind it.
        QUrl next = queuedNext_;
        queuedNext_ = QUrl();
        if (next.isEmpty()) {
            AudioFilePlayerDelegate *d = delegate();
            const quint64 run = run_.load();
            if (d)
                next = d->audioFilePlayerNextURL(this);
            // The delegate may have stopped or restarted us meanwhile.
            if (run != run_.load())
                return;
            if (next == nextFilePending()) {
                // What was read goes to the output as it is; the converter keeps its state for
                // the file that follows.
                active_ = false;
                awaitingNext_ = true;
                return;
            }
        }
        if (!next.isEmpty() && openFile(next, true)) {
            markSegment(0);
            continue;
        }
        // Nothing follows (or it cannot be opened): play out what is left.
        endOfInput();
    }
}

void AudioFilePlayer::endOfInput()
{
    const qint64 before = pending_.size();
    decoder_.converter().drain(pending_);
    producedFrames_ += (pending_.size() - before) / 4;
    active_ = false;
    draining_ = true;
}

void AudioFilePlayer::finishDrain()
{
    // Every buffer is back; the device still plays what it was given.
    endAsked_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deviceIdle_ = false;
    }
    if (queue_)
        queue_->stop(false);
    if (!queue_ || !queue_->isRunning()) {
        std::lock_guard<std::mutex> lock(mutex_);
        deviceIdle_ = true;
    }
}

void AudioFilePlayer::endHeard()
{
    // The last file has been heard to its end.
    draining_ = false;
    endAsked_ = false;
    decoder_.close();
    if (queue_)
        queue_->stop(true);
    setState(Stopped);
}

void AudioFilePlayer::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto drained = [&] {
            return draining_ && !endAsked_ && pending_.isEmpty() && free_.size() == size_t(kBufferCount);
        };
        auto heard = [&] { return draining_ && endAsked_ && deviceIdle_; };
        cv_.wait(lock, [&] {
            return quit_ || !commands_.empty() || heardMoved_
                || ((active_ || ((draining_ || awaitingNext_) && !pending_.isEmpty())) && !free_.empty())
                || drained() || heard();
        });
        if (quit_)
            return;
        if (!commands_.empty()) {
            auto fn = std::move(commands_.front());
            commands_.pop_front();
            lock.unlock();
            fn();
            lock.lock();
            continue;
        }
        if (heardMoved_) {
            heardMoved_ = false;
            lock.unlock();
            reportHeard();
            lock.lock();
            continue;
        }
        if (drained()) {
            lock.unlock();
            finishDrain();
            lock.lock();
            continue;
        }
        if (heard()) {
            lock.unlock();
            endHeard();
            lock.lock();
            continue;
        }
        lock.unlock();
        produce();
        enqueuePending(draining_ || awaitingNext_);
        startWhenFilled();
        lock.lock();
    }
}

} // namespace cwaudio
