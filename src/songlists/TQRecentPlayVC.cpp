#include "songlists/TQRecentPlayVC.h"

#include <mutex>

std::shared_ptr<TQRecentPlayVC> TQRecentPlayVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQRecentPlayVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQRecentPlayVC>(std::make_shared<TQRecentPlayVC>()); });
    return *holder;
}

TQRecentPlayVC::TQRecentPlayVC() = default;

void TQRecentPlayVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRecentPlayVCView"));
}
