#include "foundation/TQMainViewController.h"

#include "foundation/ViewLayer.h"

TQMainViewController *TQMainViewController::shared()
{
    // Held by a shared pointer that is never released: it lives as long as the application.
    static auto *holder = new std::shared_ptr<TQMainViewController>(std::make_shared<TQMainViewController>());
    return holder->get();
}

TQMainViewController::TQMainViewController() = default;

void TQMainViewController::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQMainViewControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
}
