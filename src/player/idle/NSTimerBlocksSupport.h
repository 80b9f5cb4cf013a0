// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Timers that run a callback at each firing. The timer holds a copy of the callback and
// nothing of the caller; a one-shot timer goes away after it has fired, a repeating one
// runs until it is deleted (that is its invalidation).
#include <QTimer>
#include <functional>

class NSTimerBlocksSupport
{
public:
    using Block = std::function<void()>;

    // Scheduled on the calling thread's event loop.
    static QTimer *bs_scheduledTimerWithTimeInterval(double seconds, const Block &block, bool repeats);
    // The timer's action: runs the callback it holds, when it holds one.
    static void bs_blockInvoke(QTimer *timer);
};
