#pragma once
// Moves the pointer over a view and away from it, so the view gets real enter and leave events.
#include <QWidget>

namespace cwtest {
// Shows the view's window (offscreen) and waits until it is exposed.
bool showWindowOf(QWidget *view);
void pointerEnter(QWidget *view);
// Moves to a point of the window outside the view (the window's bottom-right corner).
void pointerLeave(QWidget *view);
} // namespace cwtest
