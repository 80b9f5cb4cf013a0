/*
 * Builds timers that carry their callback in a named child object and look it up at each firing,
 * so deleting the timer also frees the callback.
 */
#include "player/idle/NSTimerBlocksSupport.h"

#include <cmath>

namespace {
// The callback as the timer's user info: a child object, so it lives exactly as long as the timer.
class TimerBlock : public QObject
{
public:
    TimerBlock(NSTimerBlocksSupport::Block block, QTimer *timer) : QObject(timer), block(std::move(block))
    {
        setObjectName(QStringLiteral("bs_block"));
    }
    NSTimerBlocksSupport::Block block;
};
} // namespace

QTimer *NSTimerBlocksSupport::bs_scheduledTimerWithTimeInterval(double seconds, const Block &block, bool repeats)
{
    auto *timer = new QTimer;
    timer->setSingleShot(!repeats);
    // 0.25 s becomes 250 ms; zero, negative, infinite or NaN gives 0, which fires on each pass of
    // the event loop.
    timer->setInterval(std::isfinite(seconds) && seconds > 0 ? int(std::lround(seconds * 1000)) : 0);
    if (block)
        new TimerBlock(block, timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        bs_blockInvoke(timer);
        // The deletion is deferred, since the timer is still emitting timeout here.
        if (timer->isSingleShot())
            timer->deleteLater();
    });
    timer->start();
    return timer;
}

void NSTimerBlocksSupport::bs_blockInvoke(QTimer *timer)
{
    if (!timer)
        return;
    auto *holder = timer->findChild<TimerBlock *>(QStringLiteral("bs_block"), Qt::FindDirectChildrenOnly);
    if (holder && holder->block)
        holder->block();
}
