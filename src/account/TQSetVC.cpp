/*
 * Fills the controller's view with one settings view, which a layout without margins keeps at full
 * size.
 */
#include "account/TQSetVC.h"

#include "account/TQSetView.h"

#include <QVBoxLayout>

TQSetVC::TQSetVC() = default;

void TQSetVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSetVCView"));
    m_setView = new TQSetView(view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_setView);
}
