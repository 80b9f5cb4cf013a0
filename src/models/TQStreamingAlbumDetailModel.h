#pragma once
// An album with its discs and tracks.
#include "foundation/ModelMapping.h"
#include "models/TQCDListModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQStreamingAlbumDetailModel;
using TQStreamingAlbumDetailModelPtr = std::shared_ptr<TQStreamingAlbumDetailModel>;

class TQStreamingAlbumDetailModel
{
public:
    qint64 albumId = 0;
    QString name;
    QString largeIcon;
    QString smallIcon;
    QString artist;
    QString format;
    QString bitrate;
    double price = 0.0;
    double discountPrice = 0.0;
    QString desc;         // JSON "description"
    QString descriptions; // JSON "description" as well
    QString releaseTime;
    qint64 commentCount = 0; // JSON "hasComment"
    bool isFollowed = false; // JSON "isFollow"
    QList<std::shared_ptr<TQCDListModel>> cdList;
    QString composer;
    QString singer;
    QVariantList playModels; // plain JSON objects
    bool isHiRes = false;
    QString player;
    QString conductor;

    static const ModelMapping::FieldTable<TQStreamingAlbumDetailModel> &fieldTable();
};
