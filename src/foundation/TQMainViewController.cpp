#include "foundation/TQMainViewController.h"
#include "platform/TQLongLived.h"

#include "foundation/ViewLayer.h"

namespace {
// Held by a shared pointer that is never released: it lives as long as the application.
std::shared_ptr<TQMainViewController> *createTQMainViewController()
{
    return new std::shared_ptr<TQMainViewController>(std::make_shared<TQMainViewController>());
}
} // namespace

TQMainViewController *TQMainViewController::make()
{
    return TQLongLived<std::shared_ptr<TQMainViewController>>::make(createTQMainViewController)->get();
}

TQMainViewController *TQMainViewController::shared()
{
    return TQLongLived<std::shared_ptr<TQMainViewController>>::get("TQMainViewController", createTQMainViewController)->get();
}

TQMainViewController::TQMainViewController() = default;

void TQMainViewController::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQMainViewControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
}
