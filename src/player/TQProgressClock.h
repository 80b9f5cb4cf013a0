#pragma once
// When the player bar's progress display looks at the engine again. One shot at a time: just
// after the next whole second of a moving position, so the time label turns with the heard
// seconds; a short look while the position stands still (nothing heard yet, a slice or a seek
// on its way), so the display follows within a tenth of a second once it moves.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class TQProgressClock
{
public:
    static constexpr int kLookMs = 100;
    static constexpr int kMarginMs = 15;

    // The timer is `owner`'s child while the clock runs; `look` is called at each of its shots.
    TQProgressClock(QObject *owner, std::function<void()> look);
    ~TQProgressClock();
    TQProgressClock(const TQProgressClock &) = delete;
    TQProgressClock &operator=(const TQProgressClock &) = delete;

    // Runs from now, its first look at once; nothing when it runs already.
    void start();
    void stop();
    bool isRunning() const { return !m_timer.isNull(); }

    // After a look that showed `position` (seconds).
    void shown(double position);
    // After a look that could show nothing yet.
    void lookSoon();
    // After a look while nothing plays (the report that stops the clock is on its way).
    void lookLater();

    // The wait before the next look after showing `position`.
    static int nextMs(double position, bool moving);

private:
    void arm(int ms);

    QObject *m_owner;
    std::function<void()> m_look;
    QPointer<QTimer> m_timer;
    double m_lastShown = -1;
};
