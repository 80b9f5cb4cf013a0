#include "platform/TQWorkPool.h"

#include "platform/TQLongLived.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>

namespace {
std::mutex g_mutex;
QPointer<QThreadPool> g_pool;

QThreadPool *poolLocked(bool firstUse)
{
    // Owned by the application, as the global pool is: its end waits for the work still running.
    if (!g_pool) {
        g_pool = new QThreadPool(QCoreApplication::instance());
        if (firstUse)
            TQLongLivedTrace::madeOnFirstUse("TQWorkPool");
    }
    return g_pool;
}
} // namespace

QThreadPool *TQWorkPool::make()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return poolLocked(false);
}

QThreadPool *TQWorkPool::shared()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return poolLocked(true);
}
