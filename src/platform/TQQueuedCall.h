#pragma once
// Hands a function to the thread of an object through its event queue, as
// QMetaObject::invokeMethod does. Qt is not built with ThreadSanitizer, so the queue's locking is
// invisible to it and every such hand-over would read as a race between the two threads. Under
// ThreadSanitizer the hand-over is marked instead: what the caller did before the call happens
// before the function runs, and for a blocking call what the function did happens before the
// caller goes on. In every other build these are plain invokeMethod calls.
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define CW_TSAN_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CW_TSAN_HANDOVER 1
#endif
#endif

#ifdef CW_TSAN_HANDOVER
extern "C" {
void __tsan_acquire(void *addr);
void __tsan_release(void *addr);
void __tsan_ignore_thread_begin();
void __tsan_ignore_thread_end();
}
#endif

class TQQueuedCall
{
public:
    // Runs `fn` later on the receiver's thread.
    template <typename F> static bool post(QObject *receiver, F &&fn)
    {
        return invoke(receiver, std::forward<F>(fn), Qt::QueuedConnection);
    }
    // Runs `fn` on the receiver's (other) thread and returns once it has run.
    template <typename F> static bool block(QObject *receiver, F &&fn)
    {
        return invoke(receiver, std::forward<F>(fn), Qt::BlockingQueuedConnection);
    }

private:
    template <typename F> static bool invoke(QObject *receiver, F &&fn, Qt::ConnectionType type)
    {
#ifdef CW_TSAN_HANDOVER
        // The receiver marks the way there (it is alive until the call has begun); a blocking
        // caller's frame marks the way back (the function may delete the receiver).
        char back = 0;
        char *const backMark = type == Qt::BlockingQueuedConnection ? &back : nullptr;
        __tsan_release(receiver);
        // The call object is built and queued in here: only the receiver touches it afterwards.
        __tsan_ignore_thread_begin();
        const bool ok = QMetaObject::invokeMethod(
            receiver,
            [receiver, backMark, f = std::forward<F>(fn)]() mutable {
                __tsan_acquire(receiver);
                f();
                if (backMark)
                    __tsan_release(backMark);
            },
            type);
        __tsan_ignore_thread_end();
        if (backMark)
            __tsan_acquire(backMark);
        return ok;
#else
        return QMetaObject::invokeMethod(receiver, std::forward<F>(fn), type);
#endif
    }
};
