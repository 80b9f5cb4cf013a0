#pragma once
// A song-list card of the service's song-list pages; the song-list tile shows it.
#include "foundation/ModelMapping.h"

#include <QString>
#include <memory>

class TQMusicMenuModel;
using TQMusicMenuModelPtr = std::shared_ptr<TQMusicMenuModel>;

class TQMusicMenuModel
{
public:
    QString icon;
    QString name;
    qint64 musiclistId = 0;

    static const ModelMapping::FieldTable<TQMusicMenuModel> &fieldTable();
};
