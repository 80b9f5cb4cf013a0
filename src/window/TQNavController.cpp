/*
 * Creates the title bar when the controller's view loads and pins it there. Until then topView()
 * is null or whatever setTopView() stored, and loading replaces that pointer.
 */
#include "window/TQNavController.h"

#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "window/TQMainTopView.h"

TQNavController::TQNavController(QObject *parent) : NSViewController(parent)
{
}

void TQNavController::viewDidLoad()
{
    NSViewController::viewDidLoad();
    setUI();
}

void TQNavController::setUI()
{
    view()->setObjectName(QStringLiteral("TQNavControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    m_topView = new TQMainTopView;
    // 48 high under an empty strip of 24.
    ViewConstraints::pinEdges(m_topView, view(), QMargins(0, 24, 0, 0));
}
