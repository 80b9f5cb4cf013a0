#pragma once
// Waits for a condition inside a running event loop, looking at it every few milliseconds.
// QTRY_* and QTest::qWaitFor sleep between their passes over the events; the web engine does its
// own work through this thread's event loop, so with them every page load takes seconds.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

namespace cwtest {

// `lookMs` and `timer` set how often, and how exactly, the condition is looked at.
template <typename Predicate>
bool waitUntil(Predicate predicate, int timeoutMs = 30000, int lookMs = 5, Qt::TimerType timer = Qt::CoarseTimer)
{
    if (predicate())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer look;
    look.setTimerType(timer);
    look.setInterval(lookMs);
    bool met = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        met = predicate();
        if (met || deadline.hasExpired())
            loop.quit();
    });
    look.start();
    loop.exec();
    return met;
}

// Everything queued to this thread so far has been handled.
inline void drainEvents()
{
    bool done = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&] { done = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(done);
}

} // namespace cwtest

// As QTRY_VERIFY_WITH_TIMEOUT and QTRY_COMPARE_WITH_TIMEOUT, waiting in an event loop.
#define CW_TRY_VERIFY(expr, timeoutMs)                            \
    do {                                                          \
        cwtest::waitUntil([&] { return bool(expr); }, timeoutMs); \
        QVERIFY(expr);                                            \
    } while (false)
#define CW_TRY_COMPARE(actual, expected, timeoutMs)                           \
    do {                                                                      \
        cwtest::waitUntil([&] { return (actual) == (expected); }, timeoutMs); \
        QCOMPARE(actual, expected);                                           \
    } while (false)
