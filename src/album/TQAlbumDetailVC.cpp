#include "album/TQAlbumDetailVC.h"

#include "net/TQHttpTool.h"

#include <QDebug>

TQAlbumDetailVC::TQAlbumDetailVC() = default;

void TQAlbumDetailVC::setAlbumId(qint64 albumId)
{
    m_albumId = albumId;
    // The service takes the album id as decimal text (ids pass 2^53, which a JSON number
    // cannot hold exactly).
    TQHttpTool::request_RecommendedDetailListId(
        QString::number(albumId), [](const QJsonObject &) {},
        [](const HTTPError &) { qDebug() << "request_RecommendedDetailListId fail"; }, this);
    TQHttpTool::request_GetAlbumComments(
        QString::number(albumId), [](const QJsonObject &) {},
        [](const HTTPError &) { qDebug() << "request_GetAlbumComments fail"; }, this);
}
