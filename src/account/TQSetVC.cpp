#include "account/TQSetVC.h"

TQSetVC::TQSetVC() = default;

void TQSetVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSetVCView"));
}
