#include "search/TQSearchMainViewController.h"

TQSearchMainViewController::TQSearchMainViewController(const QString &searchWord) : m_word(searchWord) {}

void TQSearchMainViewController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSearchMainViewControllerView"));
}
