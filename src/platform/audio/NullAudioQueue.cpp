/*
 * Plays queued audio without a device, on a thread that pulls buffers from the base class through
 * render(), paced by real time or as fast as it can; on the stepped clock the caller pulls through
 * step() instead. Live queues are kept in a global set so that one switch can take the device away
 * from them all. Each queue counts its wake-ups, which lets the thread sleep without missing one
 * and lets caughtUp() tell whether the latest has been dealt with.
 */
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
    : AudioQueue(format)
    , m_clock(clock)
    , m_record(record)
{
    m_thread = std::thread([this] { run(); });
    std::lock_guard<std::mutex> lock(g_lastMutex);
    g_live.insert(this);
}

NullAudioQueue::~NullAudioQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_quit = true;
    }
    m_cv.notify_all();
    // The thread uses this object's members, so it must have ended before they are destroyed.
    m_thread.join();
    std::lock_guard<std::mutex> lock(g_lastMutex);
    g_live.erase(this);
    // last() becomes null here; it does not fall back to an older queue that is still alive.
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
    // Stored before the walk, so that each followSwitch() reads the new value. The lock held
    // during the walk keeps a queue from leaving the set, and so from finishing its destruction,
    // meanwhile.
    g_away.store(away);
    std::lock_guard<std::mutex> lock(g_lastMutex);
    for (NullAudioQueue *q : g_live)
        q->followSwitch();
}

void NullAudioQueue::followSwitch()
{
    // Held from reading the state to reporting it; otherwise two callers could report in the wrong
    // order and leave an outdated state standing. m_wakeMutex is released before wake(), which
    // takes it again.
    std::lock_guard<std::mutex> told(m_switchMutex);
    bool started;
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        started = m_started;
    }
    deviceAway(started && g_away.load());
    wake();
}

void NullAudioQueue::deviceStart()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_started = true;
    }
    followSwitch();
}

void NullAudioQueue::deviceStop()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_started = false;
    }
    followSwitch();
}

QByteArray NullAudioQueue::recorded() const
{
    std::lock_guard<std::mutex> lock(m_recMutex);
    return m_recorded;
}

void NullAudioQueue::clearRecorded()
{
    std::lock_guard<std::mutex> lock(m_recMutex);
    m_recorded.clear();
}

QStringList NullAudioQueue::events() const
{
    std::lock_guard<std::mutex> lock(m_recMutex);
    return m_events;
}

bool NullAudioQueue::caughtUp() const
{
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    // An empty m_waitingSince equals no count. If the thread sleeps having seen 5 and a wake-up
    // makes it 6, this is false until the thread has looked again and sleeps at 6.
    return m_waitingSince == m_wakes;
}

void NullAudioQueue::log(const QString &e)
{
    std::lock_guard<std::mutex> lock(m_recMutex);
    m_events << e;
}

void NullAudioQueue::called(const QString &what)
{
    log(what);
}

// Recorded inside the render, so that whoever learns of the end (or of a buffer played)
// finds its bytes in the recording already.
void NullAudioQueue::rendered(const char *data, qint64 n)
{
    if (!m_record)
        return;
    std::lock_guard<std::mutex> lock(m_recMutex);
    m_recorded.append(data, n);
}

void NullAudioQueue::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        ++m_wakes;
    }
    m_cv.notify_all();
}

qint64 NullAudioQueue::step(qint64 frames)
{
    std::lock_guard<std::mutex> lock(m_stepMutex);
    const qint64 bytes = frames * format().bytesPerFrame();
    QByteArray pull(int(bytes), '\0');
    return render(pull.data(), bytes) / format().bytesPerFrame();
}

void NullAudioQueue::run()
{
    using clock = std::chrono::steady_clock;
    if (m_clock == Clock::Stepped) {
        // The test's steps play; this thread only waits to end.
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        m_cv.wait(lock, [&] { return m_quit; });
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
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            if (m_quit)
                return;
            if (!wantsData() || g_away.load()) {
                // The count is read under the same lock as the check above, so a wake-up arriving
                // after that check changes it and the wait ends at once.
                const quint64 seen = m_wakes;
                m_waitingSince = seen;
                m_cv.wait(lock, [&] { return m_quit || m_wakes != seen; });
                m_waitingSince.reset();
                wasPlaying = false;
                continue;
            }
            if (m_clock == Clock::RealTime) {
                // After a pause the schedule restarts from now; otherwise the idle time would be
                // made up in a burst of periods.
                if (!wasPlaying)
                    next = clock::now();
                else if (m_cv.wait_until(lock, next, [&] { return m_quit; }))
                    return;
            }
        }
        wasPlaying = true;
        render(period.data(), periodBytes);
        // Advances by the period's true length, not a flat 10 ms: at 22050 Hz, 220 frames take
        // 9977 microseconds. Adding to the planned time lets a late render be caught up.
        next += std::chrono::microseconds(periodFrames * 1000000 / rate);
    }
}

} // namespace cwaudio
