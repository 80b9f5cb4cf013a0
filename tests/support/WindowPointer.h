#pragma once
// The pointer as a user moves it over the real main window: events go to the window, so the
// widget drawn under the pointer is the one that gets them (with its enter and leave), whatever
// lies over it.
#include "window/TQMainWindowController.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

namespace cwtest {

inline QWidget *mainWindow()
{
    return TQMainWindowController::shared()->window();
}

// Shows the main window at its normal size and waits until it is exposed.
inline bool showMainWindow()
{
    QWidget *w = mainWindow();
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowExposed(w);
}

// `p` of `w` in the window's coordinates (the centre when none is given).
inline QPoint inWindow(const QWidget *w, QPoint p = QPoint(-1, -1))
{
    return w->mapTo(mainWindow(), p == QPoint(-1, -1) ? w->rect().center() : p);
}

inline void pointerMove(QPoint inWindow)
{
    QTest::mouseMove(mainWindow()->windowHandle(), inWindow);
    QCoreApplication::processEvents();
}

inline void pointerClick(QPoint inWindow)
{
    pointerMove(inWindow);
    QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, {}, inWindow);
    QCoreApplication::processEvents();
}

// Clicks the middle of what `w` draws.
inline void pointerClick(const QWidget *w)
{
    pointerClick(inWindow(w));
}

// Moves the screen's cursor over `view`, so that views shown or hidden later see where the pointer is.
inline void moveTo(QWidget *view, const QPoint &p)
{
    QTest::mouseMove(view, p);
}
// A click at `p` of `view`, sent in through its window, which hands it to whatever is drawn there
// (a control cut off by its parent gets none).
inline void clickAt(QWidget *view, const QPoint &p)
{
    moveTo(view, p);
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {}, view->mapTo(view->window(), p));
}
// A click at the centre of the rectangle the view takes on screen.
inline void clickCentre(QWidget *view)
{
    clickAt(view, view->rect().center());
}
} // namespace cwtest
