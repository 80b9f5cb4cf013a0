/*
 * Styles the title bar in windowDidLoad(), after the base class's step, since setAppearance()
 * works on the window itself.
 */
#include "foundation/TQWindowController.h"

TQWindowController::TQWindowController(QObject *parent) : NSWindowController(parent)
{
}

void TQWindowController::setAppearance()
{
    NSWindow *w = window();
    w->setTitlebarAppearsTransparent(true);
    w->setTitleVisible(false);
    w->setFullSizeContentView(true);
}

void TQWindowController::windowDidLoad()
{
    NSWindowController::windowDidLoad();
    setAppearance();
}
