/*
 * Paints the controller's view white on load, after the base class's own loading step.
 */
#include "foundation/TQViewController.h"
#include "foundation/ViewLayer.h"

TQViewController::TQViewController(QObject *parent) : NSViewController(parent)
{
}

void TQViewController::viewDidLoad()
{
    NSViewController::viewDidLoad();
    ViewLayer::setBackgroundColor(view(), Qt::white);
}
