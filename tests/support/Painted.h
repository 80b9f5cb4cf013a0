#pragma once
// Waits for a widget's next paint (its own or that of anything inside it): by then the layout it
// waited for is done and every event posted before the repaint was asked for has been handled.
// Everything inside is asked to repaint, not the widget alone: Qt leaves out the part of a widget
// that opaque children cover, so a window filled by an opaque page gets no paint from its own
// update().
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace cwtest {

[[nodiscard]] inline bool waitPainted(QWidget *widget, int timeoutMs = 5000)
{
    struct PaintSeen : QObject
    {
        QWidget *widget = nullptr;
        bool painted = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && (watched == widget || widget->isAncestorOf(static_cast<QWidget *>(watched))))
                painted = true;
            return false;
        }
    } seen;
    seen.widget = widget;
    QCoreApplication::instance()->installEventFilter(&seen);
    widget->update();
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->isVisible())
            child->update();
    const bool painted = QTest::qWaitFor([&seen] { return seen.painted; }, timeoutMs);
    QCoreApplication::instance()->removeEventFilter(&seen);
    return painted;
}

} // namespace cwtest
