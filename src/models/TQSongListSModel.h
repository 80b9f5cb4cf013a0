/*
 * Plain values of one song-list hit, each with a default for keys that were not read.
 */
#pragma once
// A song-list search hit.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQSongListSModel;
using TQSongListSModelPtr = std::shared_ptr<TQSongListSModel>;

class TQSongListSModel
{
public:
    qint64 createTime = 0;
    bool hot = false;
    QString icon;
    qint64 indexId = 0; // the song list's id
    // Independent of hot; filled from its own key.
    bool isHot = false;
    QString name_suggest;
    qint64 num = 0;
    bool status = false;
    QString title;

    static const ModelMapping::FieldTable<TQSongListSModel> &fieldTable();
};
