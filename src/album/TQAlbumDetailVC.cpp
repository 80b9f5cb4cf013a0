#include "album/TQAlbumDetailVC.h"

#include "net/TQHttpTool.h"

#include <QDebug>

TQAlbumDetailVC::TQAlbumDetailVC() = default;

void TQAlbumDetailVC::setAlbumId(qint64 albumId)
{
    m_albumId = albumId;
    TQHttpTool::request_RecommendedDetailListId(
        albumId, [](const QJsonObject &) {},
        [](const HTTPError &) { qDebug() << "request_RecommendedDetailListId fail"; }, this);
    TQHttpTool::request_GetAlbumComments(
        QString::number(albumId), [](const QJsonObject &) {},
        [](const HTTPError &) { qDebug() << "request_GetAlbumComments fail"; }, this);
}
