#include "player/QXAudioOutputQueue.h"
#include <cmath>
#include <cstring>

QXAudioOutputQueue::QXAudioOutputQueue(const QXAudioStreamDescription &format, quint32 bufferSize, const QByteArray &macgicCookie)
    : format_(format), bufferSize_(bufferSize)
{
    _createAudioOutputQueue(macgicCookie);
}

QXAudioOutputQueue::~QXAudioOutputQueue()
{
    if (audioQueue_) {
        audioQueue_->setOutputCallback({});
        audioQueue_->setRunningCallback({});
        audioQueue_->setHeardCallback({});
        audioQueue_->setDeviceCallback({});
        audioQueue_->stop(true);
    }
    audioQueue_.reset();
}

bool QXAudioOutputQueue::_errorForOSStatus(int status, QString *error)
{
    if (status != 0 && error)
        *error = QStringLiteral("OSStatus error %1").arg(status);
    return status == 0;
}

void QXAudioOutputQueue::_createAudioOutputQueue(const QByteArray &cookie)
{
    cwaudio::PcmFormat f;
    f.sampleRate = int(format_.mSampleRate);
    f.channels = int(format_.mChannelsPerFrame);
    std::unique_ptr<cwaudio::AudioQueue> q = f.sampleRate > 0 ? cwaudio::AudioQueue::create(f) : nullptr;
    if (!q || !q->isValid())
        return;
    q->setOutputCallback([this](cwaudio::AudioQueueBuffer *b) { outputCallback(b); });
    q->setRunningCallback([this](bool running) { propertyCallback(running); });
    if (buffers_.empty()) {
        for (int i = 0; i < kBufferCount; ++i) {
            cwaudio::AudioQueueBuffer *b = q->allocateBuffer(bufferSize_);
            if (!b)
                return;   // the queue is dropped with `q`
            buffers_.push_back(std::make_unique<QXAudioQueueBuffer>(b));
            reusableBuffers_.push_back(buffers_.back().get());
        }
    }
    if (!cookie.isEmpty())
        cookie_ = cookie;
    q->setVolume(volume_);
    audioQueue_ = std::move(q);
}

bool QXAudioOutputQueue::_start()
{
    if (!audioQueue_)
        return false;
    started_ = audioQueue_->start();
    return started_;
}

bool QXAudioOutputQueue::resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return _start();
}

bool QXAudioOutputQueue::pause()
{
    if (!audioQueue_)
        return false;
    const bool ok = audioQueue_->pause();
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    return ok;
}

bool QXAudioOutputQueue::reset()
{
    return audioQueue_ && audioQueue_->reset();
}

bool QXAudioOutputQueue::flush()
{
    return audioQueue_ && audioQueue_->flush();
}

bool QXAudioOutputQueue::stop(bool immediately)
{
    if (!audioQueue_)
        return false;
    const bool ok = audioQueue_->stop(immediately);
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    playedTime_ = 0;
    return ok;
}

bool QXAudioOutputQueue::started() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

int QXAudioOutputQueue::freeBufferCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(reusableBuffers_.size());
}

bool QXAudioOutputQueue::playData(const QByteArray &data, bool isEof)
{
    return playData(data, 0, nullptr, isEof);
}

bool QXAudioOutputQueue::playData(const QByteArray &data, quint32, const QXAudioPacketDescription *, bool isEof)
{
    // PCM needs no packet descriptions; the queue plays the bytes as they are.
    std::unique_lock<std::mutex> lock(mutex_);
    if (!audioQueue_ || quint64(data.size()) > bufferSize_)
        return false;
    if (reusableBuffers_.empty()) {
        if (!started_ && !_start())
            return false;
        cond_.wait(lock, [&] { return !reusableBuffers_.empty(); });
    }
    QXAudioQueueBuffer *b = reusableBuffers_.front();
    reusableBuffers_.pop_front();
    std::memcpy(b->buffer()->data.get(), data.constData(), size_t(data.size()));
    b->buffer()->byteSize = quint32(data.size());
    // Numbered by where it starts on the clock of playedTime, which a watch is given in.
    b->buffer()->tag = quint64(audioQueue_->queuedEndFrame());
    if (!audioQueue_->enqueueBuffer(b->buffer())) {
        reusableBuffers_.push_front(b);
        return false;
    }
    if (!reusableBuffers_.empty() && !isEof)
        return true;
    if (started_)
        return true;
    return _start();
}

void QXAudioOutputQueue::outputCallback(cwaudio::AudioQueueBuffer *buffer)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &b : buffers_) {
            if (b->buffer() == buffer) {
                reusableBuffers_.push_back(b.get());
                break;
            }
        }
    }
    cond_.notify_all();
}

void QXAudioOutputQueue::propertyCallback(bool running)
{
    {
        std::lock_guard<std::mutex> lock(runMutex_);
        isRunning_.store(running);
        ++wakeCount_;
    }
    runCond_.notify_all();
}

void QXAudioOutputQueue::setPlayedCallback(std::function<void(double)> cb)
{
    if (!audioQueue_)
        return;
    if (!cb) {
        audioQueue_->setHeardCallback({});
        return;
    }
    const double rate = format_.mSampleRate;
    audioQueue_->setHeardCallback([cb = std::move(cb), rate](const cwaudio::AudioQueue::PlayHead &, qint64 frames) {
        if (rate > 0)
            cb(double(frames) / rate);
    });
}

void QXAudioOutputQueue::watchPlayed(double seconds)
{
    if (audioQueue_ && format_.mSampleRate > 0)
        audioQueue_->watchHeard(std::isfinite(seconds) ? qint64(std::llround(seconds * format_.mSampleRate)) : -1);
}

void QXAudioOutputQueue::wakeWaiters()
{
    {
        std::lock_guard<std::mutex> lock(runMutex_);
        ++wakeCount_;
    }
    runCond_.notify_all();
}

void QXAudioOutputQueue::waitWhileRunning(const std::function<bool()> &interrupted, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(runMutex_);
    while (isRunning_.load() && !interrupted()) {
        const quint64 seen = wakeCount_;
        if (timeout.count() <= 0) {
            runCond_.wait(lock, [&] { return wakeCount_ != seen; });
        } else if (!runCond_.wait_until(lock, until, [&] { return wakeCount_ != seen; })) {
            return;
        }
    }
}

bool QXAudioOutputQueue::setProperty(quint32 propertyID, quint32 dataSize, const void *data, QString *error)
{
    if (!audioQueue_)
        return _errorForOSStatus(-50, error);
    if (propertyID == QXAudioQueuePropertyMagicCookie) {
        cookie_ = QByteArray(static_cast<const char *>(data), int(dataSize));
        return true;
    }
    return _errorForOSStatus(-50, error);
}

bool QXAudioOutputQueue::getProperty(quint32 propertyID, quint32 *dataSize, void *data, QString *error)
{
    if (!audioQueue_ || !dataSize || !data)
        return _errorForOSStatus(-50, error);
    if (propertyID == QXAudioQueuePropertyIsRunning && *dataSize >= 4) {
        const quint32 v = isRunning_.load() ? 1 : 0;
        std::memcpy(data, &v, 4);
        *dataSize = 4;
        return true;
    }
    if (propertyID == QXAudioQueuePropertyMagicCookie && *dataSize >= quint32(cookie_.size())) {
        std::memcpy(data, cookie_.constData(), size_t(cookie_.size()));
        *dataSize = quint32(cookie_.size());
        return true;
    }
    return _errorForOSStatus(-50, error);
}

bool QXAudioOutputQueue::setParameter(quint32 parameterID, float value, QString *error)
{
    if (!audioQueue_ || parameterID != QXAudioQueueParamVolume)
        return _errorForOSStatus(-50, error);
    return audioQueue_->setVolume(value);
}

bool QXAudioOutputQueue::getParameter(quint32 parameterID, float *value, QString *error)
{
    if (!audioQueue_ || parameterID != QXAudioQueueParamVolume || !value)
        return _errorForOSStatus(-50, error);
    *value = audioQueue_->volume();
    return true;
}

double QXAudioOutputQueue::playedTime()
{
    if (format_.mSampleRate == 0)
        return 0;
    double sampleTime = 0;
    if (audioQueue_ && audioQueue_->currentTime(&sampleTime)) {
        std::lock_guard<std::mutex> lock(mutex_);
        playedTime_ = sampleTime / format_.mSampleRate;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return playedTime_;
}

double QXAudioOutputQueue::queuedEndTime() const
{
    if (!audioQueue_ || format_.mSampleRate == 0)
        return 0;
    return double(audioQueue_->queuedEndFrame()) / format_.mSampleRate;
}

void QXAudioOutputQueue::setVolume(float v)
{
    volume_ = v;
    if (audioQueue_)
        audioQueue_->setVolume(v);
}
