#pragma once
// A track in the user's favourites.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQSingelerecommendedMusicModel;
using TQSingelerecommendedMusicModelPtr = std::shared_ptr<TQSingelerecommendedMusicModel>;

class TQSingelerecommendedMusicModel
{
public:
    QString icon;
    qint64 musicId = 0;
    QString subTitle;
    QString title;
    QString name;
    qint64 albumId = 0;
    QString albumName;
    QString artist;
    QString promotion;

    static const ModelMapping::FieldTable<TQSingelerecommendedMusicModel> &fieldTable();

    // Converts a whole array despite the singular name.
    static QList<TQSingelerecommendedMusicModelPtr> SingelerecommendedMusicWithDict(const QJsonValue &array);
};
