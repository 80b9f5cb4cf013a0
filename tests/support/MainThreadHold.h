#pragma once
// What a step costs the window: the longest time the main thread answered no event (the largest
// gap between ticks of a 1 ms timer) and how far the resident memory rose above where it stood
// when the step began, at its peak. On a loaded machine a thread that is ready to run may wait
// for a processor for a good part of a second; the longest hold less that wait is what the
// program itself held the window for, and what a test can hold it to.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QTimer>
#include <functional>
#include <memory>

namespace cwtest {

// The aim for a main-thread hold, and the bound a test holds it to. Even less the wait for a
// processor, a loaded machine holds the thread now and then past the aim (behind a lock whose
// holder waits for a processor, or while the whole machine stands still): the bound leaves room
// for that and still fails a step that does its work on the main thread (seconds, not tenths).
constexpr double kHoldAimMs = 100;
constexpr double kHoldBoundMs = 500;

struct HoldFigures
{
    double longestHoldMs = 0;
    // The same, less the time the main thread stood ready to run while others had the
    // processors; equal to longestHoldMs where the system does not tell that time.
    double longestOwnHoldMs = 0;
    double peakGrowthMB = 0;
    bool done = false;
};

namespace detail {
// A "/proc/self/status" figure in kB ("VmRSS", "VmHWM"); 0 where there is none.
inline qint64 statusKB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Nanoseconds the calling thread has stood ready to run without a processor, all told (the
// second figure of "/proc/thread-self/schedstat"); -1 where there is none.
class ReadyWait
{
public:
    ReadyWait() : m_file(QStringLiteral("/proc/thread-self/schedstat"))
    {
        m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 nanoseconds()
    {
        if (!m_file.isOpen() || !m_file.seek(0))
            return -1;
        const QList<QByteArray> fields = m_file.read(128).split(' ');
        bool ok = false;
        const qint64 ns = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : -1;
        return ok ? ns : -1;
    }

    // Milliseconds waited between two readings; 0 where either is missing.
    static double msBetween(qint64 before, qint64 after)
    {
        return before >= 0 && after >= 0 ? double(after - before) / 1e6 : 0;
    }

private:
    QFile m_file;
};
} // namespace detail

// Starts `step` and runs the event loop until `done` answers true (checked on every tick) or
// `timeoutMs` has passed.
inline HoldFigures measureHold(const std::function<void()> &step, const std::function<bool()> &done,
                               int timeoutMs = 60000)
{
    // The peak is counted from here: the kernel's high-water mark starts again at the present size.
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    const qint64 startKB = detail::statusKB("VmRSS");
    HoldFigures out;
    QEventLoop loop;
    QElapsedTimer total, since;
    detail::ReadyWait ready;
    qint64 readySince = ready.nanoseconds();
    auto restart = [&] {
        since.restart();
        readySince = ready.nanoseconds();
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double held = double(since.nsecsElapsed()) / 1e6;
        const qint64 readyNow = ready.nanoseconds();
        const double waited = detail::ReadyWait::msBetween(readySince, readyNow);
        out.longestHoldMs = std::max(out.longestHoldMs, held);
        out.longestOwnHoldMs = std::max(out.longestOwnHoldMs, held - std::min(waited, held));
        restart();
        if (done() || total.elapsed() > timeoutMs)
            loop.quit();
    });
    total.start();
    restart();
    tick.start();
    // The step runs inside the loop, so its own time counts as held too.
    QTimer::singleShot(0, &loop, [&] {
        restart();
        step();
    });
    loop.exec();
    tick.stop();
    out.done = done();
    out.peakGrowthMB = double(detail::statusKB("VmHWM") - startKB) / 1024.0;
    return out;
}

// Done once `reached` has held for `quietMs`, so the layout and painting that follow count too.
inline std::function<bool()> settled(const std::function<bool()> &reached, int quietMs = 300)
{
    auto since = std::make_shared<QElapsedTimer>();
    return [reached, since, quietMs] {
        if (!reached()) {
            since->invalidate();
            return false;
        }
        if (!since->isValid())
            since->start();
        return since->elapsed() >= quietMs;
    };
}

} // namespace cwtest
