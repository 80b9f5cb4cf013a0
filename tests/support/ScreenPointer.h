#pragma once
// The pointer at a place on the screen, given to the window the window system would give it to:
// a popup or a tooltip lying there over the other windows, never a window that takes no input.
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace cwtest {

inline QWindow *windowUnder(const QPoint &global)
{
    QWindow *under = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || !w->geometry().contains(global) || w->flags().testFlag(Qt::WindowTransparentForInput))
            continue;
        const bool over = w->type() == Qt::Popup || w->type() == Qt::ToolTip;
        if (!under || over)
            under = w;
    }
    return under;
}

// Moves the pointer to `global`; false when no window of the program lies there.
[[nodiscard]] inline bool pointerOnScreen(const QPoint &global)
{
    QWindow *w = windowUnder(global);
    if (!w)
        return false;
    QTest::mouseMove(w, w->mapFromGlobal(global));
    return true;
}

} // namespace cwtest
