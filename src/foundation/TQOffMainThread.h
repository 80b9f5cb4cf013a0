#pragma once
// Work too long for the main thread, such as reading a reply of thousands of entries into
// models: `work` runs on the thread pool and must touch nothing of the caller's; its result is
// handed to `done` on the main thread, while `context` lives.
#include "platform/TQWorkPool.h"
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

namespace TQOffMainThread {

template <class T> void run(QObject *context, std::function<T()> work, std::function<void(const T &)> done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(TQWorkPool::shared(), std::move(work)));
}

// Reads of one list, each run as run() does, that end as they were started: a read that ends
// after a later one has been shown is dropped, so the list shows what came last. A member of
// `context`'s owner, which it must not outlive.
template <class T> class Latest
{
public:
    explicit Latest(QObject *context) : m_context(context) {}

    void read(std::function<T()> work, std::function<void(const T &)> done)
    {
        const quint64 mine = ++m_started;
        run<T>(m_context, std::move(work), [this, mine, done](const T &result) {
            if (mine < m_shown)
                return;
            m_shown = mine;
            done(result);
        });
    }

private:
    QObject *m_context;
    quint64 m_started = 0;
    quint64 m_shown = 0;
};

} // namespace TQOffMainThread
