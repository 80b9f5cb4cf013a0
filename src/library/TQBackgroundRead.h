#pragma once
// A read of the library off the main thread: `read` runs on a worker, and its result reaches
// `deliver` on the main thread, unless `receiver` is gone by then. The window never waits for
// the database, however large the library.
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace TQBackgroundRead {

template <class Read, class Deliver>
void start(QObject *receiver, Read read, Deliver deliver)
{
    using Result = std::invoke_result_t<Read>;
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, read = std::move(read), deliver = std::move(deliver)]() mutable {
        auto result = std::make_shared<Result>(read());
        TQQueuedCall::post(QCoreApplication::instance(), [guard, result, deliver = std::move(deliver)]() mutable {
            if (guard)
                deliver(std::move(*result));
        });
    });
}

} // namespace TQBackgroundRead
