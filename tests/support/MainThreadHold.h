#pragma once
// What a step costs the window: the longest time the main thread answered no event (the largest
// gap between ticks of a 1 ms timer) and how far the resident memory rose above where it stood
// when the step began, at its peak.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <functional>

namespace cwtest {

struct HoldFigures
{
    double longestHoldMs = 0;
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
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        out.longestHoldMs = std::max(out.longestHoldMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
        if (done() || total.elapsed() > timeoutMs)
            loop.quit();
    });
    total.start();
    since.start();
    tick.start();
    // The step runs inside the loop, so its own time counts as held too.
    QTimer::singleShot(0, &loop, [&] {
        since.restart();
        step();
    });
    loop.exec();
    tick.stop();
    out.done = done();
    out.peakGrowthMB = double(detail::statusKB("VmHWM") - startKB) / 1024.0;
    return out;
}

} // namespace cwtest
