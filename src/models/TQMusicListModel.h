#pragma once
// One track of an album disc.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQMusicListModel;
using TQMusicListModelPtr = std::shared_ptr<TQMusicListModel>;

class TQMusicListModel
{
public:
    QString artist;
    QString singer;
    QString player;
    QString conductor;
    QString musicName;
    QString collection;
    qint64 musicId = 0;
    QString composer;
    bool isSelected = false; // set by the page, not from JSON; multi-select check state
    qint64 trackNo = 0;
    bool isfollow = false;

    static const ModelMapping::FieldTable<TQMusicListModel> &fieldTable();
};
