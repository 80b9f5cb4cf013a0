/*
 * Fills the controller's own view with the shared sidebar once that view loads; menuView() returns
 * null until then.
 */
#include "window/TQMenuController.h"

#include "foundation/ViewConstraints.h"
#include "window/TQMainMenuView.h"

TQMenuController::TQMenuController(QObject *parent) : NSViewController(parent)
{
}

void TQMenuController::viewDidLoad()
{
    NSViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQMenuControllerView"));
    m_menuView = TQMainMenuView::shared();
    ViewConstraints::pinEdges(m_menuView, view());
}
