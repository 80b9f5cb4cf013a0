#include "platform/audio/NullAudioQueue.h"
#include <atomic>
#include <chrono>
#include <set>

namespace cwaudio {

namespace {
std::mutex g_lastMutex;
NullAudioQueue *g_last = nullptr;
std::set<NullAudioQueue *> g_live; // under g_lastMutex
std::atomic<bool> g_away{false};
}

NullAudioQueue::NullAudioQueue(const PcmFormat &format, Clock clock, bool record)
    : AudioQueue(format), clock_(clock), record_(record)
{
    thread_ = std::thread([this] { run(); });
    std::lock_guard<std::mutex> lock(g_lastMutex);
    g_live.insert(this);
}

NullAudioQueue::~NullAudioQueue()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
    std::lock_guard<std::mutex> lock(g_lastMutex);
    g_live.erase(this);
    if (g_last == this)
        g_last = nullptr;
}

void NullAudioQueue::install(Clock clock, bool record)
{
    AudioQueue::setFactory([clock, record](const PcmFormat &f) -> std::unique_ptr<AudioQueue> {
        auto q = std::make_unique<NullAudioQueue>(f, clock, record);
        std::lock_guard<std::mutex> lock(g_lastMutex);
        g_last = q.get();
        return q;
    });
}

NullAudioQueue *NullAudioQueue::last()
{
    std::lock_guard<std::mutex> lock(g_lastMutex);
    return g_last;
}

void NullAudioQueue::setDeviceAway(bool away)
{
    g_away.store(away);
    std::lock_guard<std::mutex> lock(g_lastMutex);
    for (NullAudioQueue *q : g_live)
        q->followSwitch();
}

void NullAudioQueue::followSwitch()
{
    std::lock_guard<std::mutex> told(switchMutex_);
    bool started;
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        started = started_;
    }
    deviceAway(started && g_away.load());
    wake();
}

void NullAudioQueue::deviceStart()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        started_ = true;
    }
    followSwitch();
}

void NullAudioQueue::deviceStop()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        started_ = false;
    }
    followSwitch();
}

QByteArray NullAudioQueue::recorded() const
{
    std::lock_guard<std::mutex> lock(recMutex_);
    return recorded_;
}

void NullAudioQueue::clearRecorded()
{
    std::lock_guard<std::mutex> lock(recMutex_);
    recorded_.clear();
}

QStringList NullAudioQueue::events() const
{
    std::lock_guard<std::mutex> lock(recMutex_);
    return events_;
}

bool NullAudioQueue::caughtUp() const
{
    std::lock_guard<std::mutex> lock(wakeMutex_);
    return waitingSince_ == wakes_;
}

void NullAudioQueue::log(const QString &e)
{
    std::lock_guard<std::mutex> lock(recMutex_);
    events_ << e;
}

void NullAudioQueue::called(const QString &what) { log(what); }

// Recorded inside the render, so that whoever learns of the end (or of a buffer played)
// finds its bytes in the recording already.
void NullAudioQueue::rendered(const char *data, qint64 n)
{
    if (!record_)
        return;
    std::lock_guard<std::mutex> lock(recMutex_);
    recorded_.append(data, n);
}

void NullAudioQueue::wake()
{
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        ++wakes_;
    }
    cv_.notify_all();
}

qint64 NullAudioQueue::step(qint64 frames)
{
    std::lock_guard<std::mutex> lock(stepMutex_);
    const qint64 bytes = frames * format().bytesPerFrame();
    QByteArray pull(int(bytes), '\0');
    return render(pull.data(), bytes) / format().bytesPerFrame();
}

void NullAudioQueue::run()
{
    using clock = std::chrono::steady_clock;
    if (clock_ == Clock::Stepped) {
        // The test's steps play; this thread only waits to end.
        std::unique_lock<std::mutex> lock(wakeMutex_);
        cv_.wait(lock, [&] { return quit_; });
        return;
    }
    const int rate = format().sampleRate > 0 ? format().sampleRate : 44100;
    // 10 ms periods, like a device would ask for.
    const qint64 periodFrames = std::max(1, rate / 100);
    const qint64 periodBytes = periodFrames * format().bytesPerFrame();
    QByteArray period(int(periodBytes), '\0');
    auto next = clock::now();
    bool wasPlaying = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(wakeMutex_);
            if (quit_)
                return;
            if (!wantsData() || g_away.load()) {
                const quint64 seen = wakes_;
                waitingSince_ = seen;
                cv_.wait(lock, [&] { return quit_ || wakes_ != seen; });
                waitingSince_.reset();
                wasPlaying = false;
                continue;
            }
            if (clock_ == Clock::RealTime) {
                if (!wasPlaying)
                    next = clock::now();
                else if (cv_.wait_until(lock, next, [&] { return quit_; }))
                    return;
            }
        }
        wasPlaying = true;
        render(period.data(), periodBytes);
        next += std::chrono::microseconds(periodFrames * 1000000 / rate);
    }
}

} // namespace cwaudio
