#pragma once
// Work too long for the main thread, such as reading a reply of thousands of entries into
// models: `work` runs on the thread pool and must touch nothing of the caller's; its result is
// handed to `done` on the main thread, while `context` lives.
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
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace TQOffMainThread
