#pragma once
// An album card (home rows, more-albums page, favourite albums).
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQLatesReleaseAlbumModel;
using TQLatesReleaseAlbumModelPtr = std::shared_ptr<TQLatesReleaseAlbumModel>;

class TQLatesReleaseAlbumModel
{
public:
    qint64 albumId = 0;
    QString icon;
    bool isHiRes = false;
    bool isHot = false;
    bool isPlus = false;
    QString title;
    QString name;
    qint64 count = 0;
    QString musiclistId;
    QString promotion; // tags separated by ","
    QString artist;
    QString releaseTime; // set by the page, not from JSON

    static const ModelMapping::FieldTable<TQLatesReleaseAlbumModel> &fieldTable();

    static QList<TQLatesReleaseAlbumModelPtr> LastReleaseModelsWithDict(const QJsonValue &array);
};
