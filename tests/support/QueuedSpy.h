#pragma once
// Records a signal like QSignalSpy, but takes each emission on the thread that made the spy:
// QSignalSpy appends on the emitting thread, so a test reading it while a worker emits races
// with that worker. Every emission, from any thread, is queued to the spy and taken in the order
// it was made once the spy's thread handles events (as every QTRY_* and wait does).
#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>

#include <type_traits>

namespace cwtest {

class QueuedSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Sender, typename Owner, typename... Args>
    QueuedSpy(const Sender *sender, void (Owner::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... args) { append(QList<QVariant>{QVariant::fromValue(std::decay_t<Args>(args))...}); },
            Qt::QueuedConnection);
    }

    // Waits for one more emission than there is now.
    bool wait(int timeoutMs = 5000)
    {
        const qsizetype before = size();
        return QTest::qWaitFor([&] { return size() > before; }, timeoutMs);
    }
};

} // namespace cwtest
