/*
 * Moves the mouse to a widget's centre or to a point of its window outside it, then runs the
 * pending events, so the view has handled the enter or leave when the call returns; showWindowOf
 * comes first.
 */
#include "helper_Pointer.h"

#include <QTest>

namespace cwtest {

bool showWindowOf(QWidget *view)
{
    QWidget *w = view->window();
    // A window with no width or no height gets a usable size, while one sized by the test keeps
    // it.
    if (w->size().isEmpty())
        w->resize(400, 300);
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

void pointerEnter(QWidget *view)
{
    QTest::mouseMove(view, view->rect().center());
    QCoreApplication::processEvents();
}

void pointerLeave(QWidget *view)
{
    QWidget *w = view->window();
    // Outside the view, inside the window.
    QPoint p(w->width() - 2, w->height() - 2);
    const QRect r(view->mapTo(w, QPoint(0, 0)), view->size());
    if (r.contains(p))
        p = QPoint(1, 1);
    QTest::mouseMove(w, p);
    QCoreApplication::processEvents();
}

} // namespace cwtest
