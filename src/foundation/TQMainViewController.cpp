/*
 * Hands out the one content-area controller and, once its view has loaded, names and colours that
 * view. Callers get a plain pointer taken from the long-lived holder, so they must not delete it.
 */
#include "foundation/TQMainViewController.h"
#include "platform/TQLongLived.h"

#include "foundation/ViewLayer.h"

TQMainViewController *TQMainViewController::make()
{
    return TQLongLivedPage<TQMainViewController>::make().get();
}

TQMainViewController *TQMainViewController::shared()
{
    return TQLongLivedPage<TQMainViewController>::get("TQMainViewController").get();
}

TQMainViewController::TQMainViewController() = default;

void TQMainViewController::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQMainViewControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
}
