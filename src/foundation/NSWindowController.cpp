/*
 * Builds its window on demand: showWindow goes through window() and so creates it, while close
 * only acts on one that exists.
 */
#include "foundation/NSWindowController.h"

NSWindowController::NSWindowController(QObject *parent) : QObject(parent)
{
}

NSWindowController::~NSWindowController()
{
    delete m_window.data();
}

NSWindow *NSWindowController::window()
{
    // With m_loading set, a window() call made from inside loadWindow gets null instead of
    // recursing.
    if (!m_window && !m_loading) {
        m_loading = true;
        m_window = loadWindow();
        if (!m_window)
            m_window = new NSWindow;
        windowDidLoad();
        m_loading = false;
    }
    return m_window.data();
}

void NSWindowController::showWindow()
{
    NSWindow *w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

void NSWindowController::close()
{
    if (m_window)
        m_window->close();
}

NSWindow *NSWindowController::loadWindow()
{
    return new NSWindow;
}
