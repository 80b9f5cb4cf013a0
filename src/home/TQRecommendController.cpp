#include "home/TQRecommendController.h"

#include "foundation/ViewConstraints.h"
#include "net/TQHttpTool.h"

#include <QDebug>

TQRecommendController::TQRecommendController() = default;

void TQRecommendController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRecommendControllerView"));
    m_recommendView = new TQRecommendView;
    ViewConstraints::pinEdges(m_recommendView, view());
    requestData();
}

void TQRecommendController::requestData()
{
    TQHttpTool::request_HomeDataSuccess([](const QJsonObject &) {},
                                        [](const HTTPError &) { qDebug() << "request_HomeDataSuccess fail"; }, this);
}
