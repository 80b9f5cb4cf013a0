#include "catalogue/TQRankController.h"

#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQRankController::TQRankController() = default;

void TQRankController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRankControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [](const NSNotification &) {});
    TQHttpTool::request_RankType(QStringLiteral("D"), [](const QJsonObject &) {},
                                 [](const HTTPError &) { qDebug() << "request_RankType fail"; }, this);
}
