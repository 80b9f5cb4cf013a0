#pragma once
// Waits for a widget's next paint: by then the layout it waited for is done and every event
// posted before the repaint was asked for has been handled.
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace cwtest {

[[nodiscard]] inline bool waitPainted(QWidget *widget, int timeoutMs = 5000)
{
    struct PaintSeen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } seen;
    widget->installEventFilter(&seen);
    widget->update();
    const bool painted = QTest::qWaitFor([&seen] { return seen.painted; }, timeoutMs);
    widget->removeEventFilter(&seen);
    return painted;
}

} // namespace cwtest
