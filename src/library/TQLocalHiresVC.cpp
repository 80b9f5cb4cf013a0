#include "library/TQLocalHiresVC.h"

#include <mutex>

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQLocalHiresVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQLocalHiresVC>(std::make_shared<TQLocalHiresVC>()); });
    return *holder;
}

TQLocalHiresVC::TQLocalHiresVC() = default;

void TQLocalHiresVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQLocalHiresVCView"));
}
