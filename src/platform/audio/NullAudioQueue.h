// For tests: the program never creates it; the tests play through it (see CONTRIBUTING.md).
#pragma once
#include "platform/audio/AudioQueue.h"
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace cwaudio {

// An output queue with no device: it records what it plays, for tests and benchmarks.
// In real time it plays at the format's rate; on a virtual clock it plays every buffer
// as soon as it is enqueued, and its clock is the frames played. On a stepped clock nothing
// plays until the test steps it: each step is a device's pull, made whether the queue says it
// wants data or not (as a device's sink asks), and answered with audio or silence.
class NullAudioQueue : public AudioQueue
{
public:
    enum class Clock { RealTime, Virtual, Stepped };

    NullAudioQueue(const PcmFormat &format, Clock clock, bool record = true);
    ~NullAudioQueue() override;

    // Everything played so far, in order.
    QByteArray recorded() const;
    void clearRecorded();
    // The calls received ("start", "pause", "reset", "stop 1", "volume 0.5", ...).
    QStringList events() const;
    // True while the render thread waits, having looked at the queue since its last wake-up:
    // what a test waits for to know that a wake-up played nothing.
    bool caughtUp() const;
    // Stepped clock: the device pulls `frames` frames now, on the calling thread; returns the
    // frames of audio it got (the rest was silence).
    qint64 step(qint64 frames);

    // Installs a factory that makes null queues, remembering the last one made.
    static void install(Clock clock, bool record = true);
    static NullAudioQueue *last();
    // The fault switch of every null queue, now and to come: while it is on, the device is away
    // (as without a sound server) and a started queue waits for it, playing nothing.
    static void setDeviceAway(bool away);

protected:
    void called(const QString &what) override;
    void deviceStart() override;
    void deviceStop() override;
    void wake() override;
    void rendered(const char *data, qint64 n) override;

private:
    void run();
    void log(const QString &e);
    // Tells of the switch, as it stands, while started.
    void followSwitch();

    Clock m_clock;
    bool m_record;
    mutable std::mutex m_recMutex;
    QByteArray m_recorded;
    QStringList m_events;
    mutable std::mutex m_wakeMutex;
    std::condition_variable m_cv;
    bool m_quit = false;
    bool m_started = false;   // deviceStart() and no deviceStop() since
    std::mutex m_switchMutex; // one report of the switch at a time
    quint64 m_wakes = 0;
    // The wake-ups the thread had seen when it last began to wait; none while it renders.
    std::optional<quint64> m_waitingSince;
    std::mutex m_stepMutex; // one pull at a time, as a device makes them
    std::thread m_thread;
};

} // namespace cwaudio
