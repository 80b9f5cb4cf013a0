/*
 * Keeps a disc's labels beside its tracks, which are shared pointers: copying a disc copies the
 * references, not the tracks.
 */
#pragma once
// One disc or work of an album.
#include "foundation/ModelMapping.h"
#include "models/TQMusicListModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQCDListModel;
using TQCDListModelPtr = std::shared_ptr<TQCDListModel>;

class TQCDListModel
{
public:
    QString type;
    QList<std::shared_ptr<TQMusicListModel>> musiclist;
    QString workName;

    static const ModelMapping::FieldTable<TQCDListModel> &fieldTable();
};
