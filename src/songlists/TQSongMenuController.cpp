#include "songlists/TQSongMenuController.h"

#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQSongMenuController::TQSongMenuController() = default;

void TQSongMenuController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSongMenuControllerView"));
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [](const NSNotification &) {});
    // Every category first, then the category groups; the replies may come in either order.
    TQHttpTool::request_SongMenuCategoryId(0, 1, 30, [](const QJsonObject &) {},
                                           [](const HTTPError &) { qDebug() << "request_SongMenuCategoryId fail"; },
                                           this);
    TQHttpTool::request_SongMenuCategoriesSuccess(
        [](const QJsonObject &) {}, [](const HTTPError &) { qDebug() << "request_SongMenuCategoriesSuccess fail"; },
        this);
}
