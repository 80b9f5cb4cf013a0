#include "songlists/TQMySongMenuVC.h"

#include "net/TQHttpTool.h"

#include <QDebug>

TQMySongMenuVC::TQMySongMenuVC() = default;

void TQMySongMenuVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQMySongMenuVCView"));
}

void TQMySongMenuVC::setSongMenuModel(const TQSongMenuModelPtr &model)
{
    m_model = model;
    if (!model)
        return;
    TQHttpTool::request_findUserPlaylistId(model->playlistId, [](const QJsonObject &) {},
                                           [](const HTTPError &) { qDebug() << "request_findUserPlaylistId fail"; },
                                           this);
}
