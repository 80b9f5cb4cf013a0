#include "songlists/TQCollectionVC.h"

#include <mutex>

std::shared_ptr<TQCollectionVC> TQCollectionVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQCollectionVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQCollectionVC>(std::make_shared<TQCollectionVC>()); });
    return *holder;
}

TQCollectionVC::TQCollectionVC() = default;

void TQCollectionVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCollectionVCView"));
}
