/*
 * Turns a view's enter and leave events into calls of the owner's handler.
 */
#include "controls/TQHoverTracker.h"

#include <QEvent>

TQHoverTracker::TQHoverTracker(QWidget *view, Handler handler)
    : QObject(view)
    , m_view(view)
    , m_handler(std::move(handler))
{
    // The tracker is the view's child, so it is deleted with it.
    view->setAttribute(Qt::WA_Hover, true);
    view->installEventFilter(this);
}

bool TQHoverTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    const QEvent::Type t = event->type();
    if (t != QEvent::Enter && t != QEvent::Leave)
        return false;
    if (!m_tracking)
        return false;
    const bool entered = t == QEvent::Enter;
    // Recorded before the selected test, so isInside() stays right while the handler is held back.
    m_inside = entered;
    if (m_isSelected && m_isSelected())
        return false;
    if (m_handler)
        m_handler(entered);
    // False lets the view handle the event itself as well.
    return false;
}
