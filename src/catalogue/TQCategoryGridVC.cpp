#include "catalogue/TQCategoryGridVC.h"

#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QDebug>

TQCategoryGridVC::TQCategoryGridVC() = default;

void TQCategoryGridVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCategoryGridVCView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    TQHttpTool::request_AllCategoriesSuccess(
        [](const QJsonObject &) {}, [](const HTTPError &) { qDebug() << "request_AllCategoriesSuccess fail"; }, this);
}
