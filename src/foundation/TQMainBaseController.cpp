/*
 * Colours the page's view once the base class has handled loading, and allows refreshing at either
 * side unless a subclass overrides scrollView.
 */
#include "foundation/TQMainBaseController.h"
#include "foundation/ViewLayer.h"

TQMainBaseController::TQMainBaseController(QObject *parent) : NSViewController(parent)
{
}

bool TQMainBaseController::scrollView(QObject *, int)
{
    return true;
}

void TQMainBaseController::viewDidLoad()
{
    NSViewController::viewDidLoad();
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
}
