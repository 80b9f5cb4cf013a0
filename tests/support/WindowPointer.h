#pragma once
// The pointer of a user: events go in through the window system at a point of the window, and the
// window hands them to whatever is drawn there (a control cut off by its parent gets none).
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace cwtest {
inline QPoint inWindow(const QWidget *view, const QPoint &p)
{
    return view->mapTo(view->window(), p);
}
// Moves the screen's cursor, so that views shown or hidden later see where the pointer is.
inline void moveTo(QWidget *view, const QPoint &p)
{
    QTest::mouseMove(view, p);
}
inline void clickAt(QWidget *view, const QPoint &p)
{
    moveTo(view, p);
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {}, inWindow(view, p));
}
// A click at the centre of the rectangle the view takes on screen.
inline void clickCentre(QWidget *view)
{
    clickAt(view, view->rect().center());
}
} // namespace cwtest
