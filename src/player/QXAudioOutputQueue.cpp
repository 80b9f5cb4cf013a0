/*
 * Plays PCM blocks through a platform audio queue with a fixed set of recycled buffers. playData
 * takes a buffer from the free list, fills and enqueues it; outputCallback puts it back and wakes
 * a blocked writer. Output starts once the free list is empty or the last block arrives. m_mutex
 * guards that list and m_started, while m_runMutex serves waitWhileRunning, so waiting for the end
 * does not block the buffers' return.
 */
#include "player/QXAudioOutputQueue.h"
#include <cmath>
#include <cstring>

QXAudioOutputQueue::QXAudioOutputQueue(const QXAudioStreamDescription &format, quint32 bufferSize,
                                       const QByteArray &macgicCookie)
    : m_format(format)
    , m_bufferSize(bufferSize)
{
    _createAudioOutputQueue(macgicCookie);
}

QXAudioOutputQueue::~QXAudioOutputQueue()
{
    // The callbacks capture `this`, so they are cleared before the stop, which could otherwise
    // still call into an object being destroyed.
    if (m_audioQueue) {
        m_audioQueue->setOutputCallback({});
        m_audioQueue->setRunningCallback({});
        m_audioQueue->setHeardCallback({});
        m_audioQueue->setDeviceCallback({});
        m_audioQueue->stop(true);
    }
    // As the first member declared, the queue would be destroyed last, after the buffers and
    // mutexes; this ends it before them.
    m_audioQueue.reset();
}

bool QXAudioOutputQueue::_errorForOSStatus(int status, QString *error)
{
    if (status != 0 && error)
        *error = QStringLiteral("OSStatus error %1").arg(status);
    return status == 0;
}

// Sets m_audioQueue only at the very end, so after any failure it stays null, available() is false
// and playData refuses.
void QXAudioOutputQueue::_createAudioOutputQueue(const QByteArray &cookie)
{
    cwaudio::PcmFormat f;
    f.sampleRate = int(m_format.mSampleRate);
    f.channels = int(m_format.mChannelsPerFrame);
    std::unique_ptr<cwaudio::AudioQueue> q = f.sampleRate > 0 ? cwaudio::AudioQueue::create(f) : nullptr;
    if (!q || !q->isValid())
        return;
    q->setOutputCallback([this](cwaudio::AudioQueueBuffer *b) { outputCallback(b); });
    q->setRunningCallback([this](bool running) { propertyCallback(running); });
    if (m_buffers.empty()) {
        for (int i = 0; i < kBufferCount; ++i) {
            cwaudio::AudioQueueBuffer *b = q->allocateBuffer(m_bufferSize);
            if (!b)
                return; // the queue is dropped with `q`
            m_buffers.push_back(std::make_unique<QXAudioQueueBuffer>(b));
            m_reusableBuffers.push_back(m_buffers.back().get());
        }
    }
    if (!cookie.isEmpty())
        m_cookie = cookie;
    q->setVolume(m_volume);
    m_audioQueue = std::move(q);
}

// The caller must hold m_mutex, as resume and playData do; it is not recursive, so this cannot
// lock it again.
bool QXAudioOutputQueue::_start()
{
    if (!m_audioQueue)
        return false;
    m_started = m_audioQueue->start();
    return m_started;
}

bool QXAudioOutputQueue::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return _start();
}

bool QXAudioOutputQueue::pause()
{
    if (!m_audioQueue)
        return false;
    const bool ok = m_audioQueue->pause();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    return ok;
}

bool QXAudioOutputQueue::reset()
{
    return m_audioQueue && m_audioQueue->reset();
}

bool QXAudioOutputQueue::flush()
{
    return m_audioQueue && m_audioQueue->flush();
}

bool QXAudioOutputQueue::stop(bool immediately)
{
    if (!m_audioQueue)
        return false;
    // Called without m_mutex: outputCallback needs it, and a stop that hands buffers back while it
    // was held could deadlock.
    const bool ok = m_audioQueue->stop(immediately);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_playedTime = 0;
    return ok;
}

bool QXAudioOutputQueue::started() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

int QXAudioOutputQueue::freeBufferCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_reusableBuffers.size());
}

bool QXAudioOutputQueue::playData(const QByteArray &data, bool isEof)
{
    return playData(data, 0, nullptr, isEof);
}

bool QXAudioOutputQueue::playData(const QByteArray &data, quint32, const QXAudioPacketDescription *, bool isEof)
{
    // PCM needs no packet descriptions; the queue plays the bytes as they are.
    std::unique_lock<std::mutex> lock(m_mutex);
    // A block must fit one buffer whole: with a bufferSize of 4096, 4097 bytes are refused, not
    // split.
    if (!m_audioQueue || quint64(data.size()) > m_bufferSize)
        return false;
    // With all buffers enqueued and the output not started, as after a pause, none would ever come
    // back, so it is started before the wait.
    if (m_reusableBuffers.empty()) {
        if (!m_started && !_start())
            return false;
        // The wait releases m_mutex, which lets outputCallback refill the list. It has no timeout.
        m_cond.wait(lock, [&] { return !m_reusableBuffers.empty(); });
    }
    QXAudioQueueBuffer *b = m_reusableBuffers.front();
    m_reusableBuffers.pop_front();
    std::memcpy(b->buffer()->data.get(), data.constData(), size_t(data.size()));
    b->buffer()->byteSize = quint32(data.size());
    // Numbered by where it starts on the clock of playedTime, which a watch is given in.
    b->buffer()->tag = quint64(m_audioQueue->queuedEndFrame());
    if (!m_audioQueue->enqueueBuffer(b->buffer())) {
        // Back to the front, so a failed enqueue does not shrink the pool.
        m_reusableBuffers.push_front(b);
        return false;
    }
    // From a fresh start, blocks one to four return here with buffers still free; the fifth
    // empties the list and starts the output. The last block of a short file starts it sooner.
    if (!m_reusableBuffers.empty() && !isEof)
        return true;
    if (m_started)
        return true;
    return _start();
}

void QXAudioOutputQueue::outputCallback(cwaudio::AudioQueueBuffer *buffer)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &b : m_buffers) {
            if (b->buffer() == buffer) {
                m_reusableBuffers.push_back(b.get());
                break;
            }
        }
    }
    m_cond.notify_all();
}

void QXAudioOutputQueue::propertyCallback(bool running)
{
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        // Atomic, yet changed under the mutex, so the change cannot fall between a waiter's check
        // and its sleep.
        m_isRunning.store(running);
        ++m_wakeCount;
    }
    m_runCond.notify_all();
}

void QXAudioOutputQueue::setPlayedCallback(std::function<void(double)> cb)
{
    if (!m_audioQueue)
        return;
    if (!cb) {
        m_audioQueue->setHeardCallback({});
        return;
    }
    const double rate = m_format.mSampleRate;
    // Captures the rate by value and not `this`; 22050 frames at 44100 Hz are reported as 0.5
    // seconds.
    m_audioQueue->setHeardCallback([cb = std::move(cb), rate](const cwaudio::AudioQueue::PlayHead &, qint64 frames) {
        if (rate > 0)
            cb(double(frames) / rate);
    });
}

void QXAudioOutputQueue::watchPlayed(double seconds)
{
    // Seconds become the nearest frame, 1.5 at 44100 Hz being 66150; infinity becomes -1, for no
    // watch.
    if (m_audioQueue && m_format.mSampleRate > 0)
        m_audioQueue->watchHeard(std::isfinite(seconds) ? qint64(std::llround(seconds * m_format.mSampleRate)) : -1);
}

// Set the request flag before calling this, since the woken waiter looks at it once and may sleep
// again.
void QXAudioOutputQueue::wakeWaiters()
{
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        ++m_wakeCount;
    }
    m_runCond.notify_all();
}

void QXAudioOutputQueue::waitWhileRunning(const std::function<bool()> &interrupted, std::chrono::milliseconds timeout)
{
    // One deadline for the whole call, so repeated wakes do not stretch the timeout.
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_runMutex);
    // interrupted() runs with m_runMutex held, so it must not call wakeWaiters, which locks the
    // same mutex.
    while (m_isRunning.load() && !interrupted()) {
        // A wake after this point changes the count, so it is noticed even if it comes before the
        // sleep; a spurious wakeup leaves the count alone and the sleep goes on.
        const quint64 seen = m_wakeCount;
        if (timeout.count() <= 0) {
            m_runCond.wait(lock, [&] { return m_wakeCount != seen; });
        } else if (!m_runCond.wait_until(lock, until, [&] { return m_wakeCount != seen; })) {
            return;
        }
    }
}

bool QXAudioOutputQueue::setProperty(quint32 propertyID, quint32 dataSize, const void *data, QString *error)
{
    if (!m_audioQueue)
        return _errorForOSStatus(-50, error);
    if (propertyID == QXAudioQueuePropertyMagicCookie) {
        // The cookie is only stored for getProperty; the audio queue is not told.
        m_cookie = QByteArray(static_cast<const char *>(data), int(dataSize));
        return true;
    }
    return _errorForOSStatus(-50, error);
}

bool QXAudioOutputQueue::getProperty(quint32 propertyID, quint32 *dataSize, void *data, QString *error)
{
    if (!m_audioQueue || !dataSize || !data)
        return _errorForOSStatus(-50, error);
    // dataSize holds the room on entry and the bytes written on return; too little room ends in
    // the error below.
    if (propertyID == QXAudioQueuePropertyIsRunning && *dataSize >= 4) {
        const quint32 v = m_isRunning.load() ? 1 : 0;
        std::memcpy(data, &v, 4);
        *dataSize = 4;
        return true;
    }
    if (propertyID == QXAudioQueuePropertyMagicCookie && *dataSize >= quint32(m_cookie.size())) {
        std::memcpy(data, m_cookie.constData(), size_t(m_cookie.size()));
        *dataSize = quint32(m_cookie.size());
        return true;
    }
    return _errorForOSStatus(-50, error);
}

bool QXAudioOutputQueue::setParameter(quint32 parameterID, float value, QString *error)
{
    if (!m_audioQueue || parameterID != QXAudioQueueParamVolume)
        return _errorForOSStatus(-50, error);
    return m_audioQueue->setVolume(value);
}

bool QXAudioOutputQueue::getParameter(quint32 parameterID, float *value, QString *error)
{
    if (!m_audioQueue || parameterID != QXAudioQueueParamVolume || !value)
        return _errorForOSStatus(-50, error);
    *value = m_audioQueue->volume();
    return true;
}

double QXAudioOutputQueue::playedTime()
{
    if (m_format.mSampleRate == 0)
        return 0;
    double sampleTime = 0;
    // When the queue gives no time, the last known position is returned, or 0 after a stop. The
    // inner lock ends with its block, before the same mutex is locked again.
    if (m_audioQueue && m_audioQueue->currentTime(&sampleTime)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playedTime = sampleTime / m_format.mSampleRate;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playedTime;
}

double QXAudioOutputQueue::queuedEndTime() const
{
    if (!m_audioQueue || m_format.mSampleRate == 0)
        return 0;
    // With 88200 frames enqueued at 44100 Hz this gives 2.0.
    return double(m_audioQueue->queuedEndFrame()) / m_format.mSampleRate;
}

void QXAudioOutputQueue::setVolume(float v)
{
    // Remembered even without a queue, so volume() still answers.
    m_volume = v;
    if (m_audioQueue)
        m_audioQueue->setVolume(v);
}
