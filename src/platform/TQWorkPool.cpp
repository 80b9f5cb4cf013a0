#include "platform/TQWorkPool.h"

#include <QCoreApplication>
#include <QPointer>

#include <mutex>

QThreadPool *TQWorkPool::shared()
{
    static std::mutex mutex;
    static QPointer<QThreadPool> pool;
    const std::lock_guard<std::mutex> lock(mutex);
    // Owned by the application, as the global pool is: its end waits for the work still running.
    if (!pool)
        pool = new QThreadPool(QCoreApplication::instance());
    return pool;
}
