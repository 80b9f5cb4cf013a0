#pragma once
// What an action cost the window: the longest time the main thread's event loop went without
// turning while the watch ran, less the time the thread stood ready to run while others had the
// processors (a loaded machine's, not the program's), and how far the process's peak memory rose
// above what it held at the start. The loop turns only while the test waits (QTest::qWait,
// qWaitFor, a spy's wait), so an action done in the test itself counts in full.
#include "MainThreadHold.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace cwtest {

class MainThreadWatch : public QObject
{
public:
    MainThreadWatch()
    {
        // "5" sets the peak back to what the process holds now (Linux 4.0 and later).
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        m_baseKb = statusKb("VmRSS:");
        m_timer.setInterval(kTickMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            const qint64 ready = m_ready.nanoseconds();
            const qint64 waited = qint64(detail::ReadyWait::msBetween(m_readyLast, ready));
            m_longest = std::max(m_longest, now - m_last - kTickMs - waited);
            m_last = now;
            m_readyLast = ready;
        });
        m_readyLast = m_ready.nanoseconds();
        m_clock.start();
        m_timer.start();
    }

    // Milliseconds, counted up to the last turn of the loop.
    qint64 longestHoldMs() const { return m_longest; }
    // Megabytes by which the peak memory rose since the watch started.
    qint64 peakGrowthMb() const { return std::max<qint64>(0, statusKb("VmHWM:") - m_baseKb) / 1024; }

    static qint64 statusKb(const char *key)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

private:
    static constexpr int kTickMs = 2;
    QTimer m_timer;
    QElapsedTimer m_clock;
    detail::ReadyWait m_ready;
    qint64 m_readyLast = -1;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_baseKb = 0;
};

} // namespace cwtest
