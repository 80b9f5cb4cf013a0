#pragma once
// An album search hit; namelight carries the match between "<em>" and "</em>".
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQAlbumSModel;
using TQAlbumSModelPtr = std::shared_ptr<TQAlbumSModel>;

class TQAlbumSModel
{
public:
    QString largeIcon;
    QString namelight;
    QString artist;
    qint64 indexId = 0; // the album's id
    bool isHot = false;
    bool isHiRes = false;
    bool isPlus = false;

    static const ModelMapping::FieldTable<TQAlbumSModel> &fieldTable();
};
