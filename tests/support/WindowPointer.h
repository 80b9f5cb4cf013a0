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

} // namespace cwtest
