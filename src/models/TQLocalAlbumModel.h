#pragma once
// One local album, built in memory by the local-library grouping: artist, album and cover of its
// first track, and its tracks in track order.
#include "foundation/NSBaseModel.h"
#include "models/TQLocalMusicModel.h"

class TQLocalAlbumModel;
using TQLocalAlbumModelPtr = std::shared_ptr<TQLocalAlbumModel>;

class TQLocalAlbumModel : public NSKeyValueModel<TQLocalAlbumModel>
{
public:
    QString artist;
    QString album;
    QByteArray image;
    QList<TQLocalMusicModelPtr> localMusics;

    static const ModelMapping::FieldTable<TQLocalAlbumModel> &fieldTable();
};
