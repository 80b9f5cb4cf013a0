/*
 * Paces the `look` callback with a one-shot timer. Nothing repeats by itself: after each look
 * shown(), lookSoon() or lookLater() must be called to arm the next one, or the clock counts as
 * running but stays silent.
 */
#include "player/TQProgressClock.h"

#include <cmath>

TQProgressClock::TQProgressClock(QObject *owner, std::function<void()> look) : m_owner(owner), m_look(std::move(look))
{
}

TQProgressClock::~TQProgressClock()
{
    stop();
}

void TQProgressClock::start()
{
    if (m_timer)
        return;
    m_timer = new QTimer(m_owner);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_owner, [this] { m_look(); });
    // Comes after m_timer is set, because arm() does nothing without a timer.
    m_look();
}

void TQProgressClock::stop()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Not deleted at once: stop() may be called from within this timer's own timeout.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void TQProgressClock::arm(int ms)
{
    if (m_timer)
        m_timer->start(ms);
}

void TQProgressClock::shown(double position)
{
    const bool moving = position != m_lastShown;
    m_lastShown = position;
    arm(nextMs(position, moving));
}

void TQProgressClock::lookSoon()
{
    arm(kLookMs);
}

void TQProgressClock::lookLater()
{
    arm(1000);
}

int TQProgressClock::nextMs(double position, bool moving)
{
    if (!moving)
        return kLookMs;
    // Position 12.25 leaves 0.75 s, so the wait is 750 + 15 = 765 ms; exactly 12.0 gives the
    // longest, 1015 ms.
    const double left = std::floor(position) + 1.0 - position;
    return qBound(1, int(std::ceil(left * 1000.0)) + kMarginMs, 1000 + kMarginMs);
}
