#pragma once
// Everything the local music page shows, read from the library in one pass so a reload can
// run off the main thread and hand the page a finished result.
#include "models/TQLocalAlbumModel.h"
#include "models/TQLocalMusicModel.h"

#include <QList>
#include <QStringList>

struct TQLocalLibrarySnapshot
{
    QList<TQLocalMusicModelPtr> all;                 // table order
    QList<TQLocalMusicModelPtr> albums;              // first stored track of each album
    QStringList parents;                             // distinct synced folders
    QList<QList<TQLocalMusicModelPtr>> artistGroups; // by initial, one record per artist
    QList<TQLocalAlbumModelPtr> localAlbums;         // albums with their tracks in track order

    // Reads the table once (without the cover bytes) and groups it; any thread. The tracks of
    // `earlier` (the tracks of the snapshot shown) that are still as stored are held again
    // instead of copies.
    static TQLocalLibrarySnapshot read(const QList<TQLocalMusicModelPtr> &earlier = {});
    static TQLocalLibrarySnapshot of(const QList<TQLocalMusicModelPtr> &rows);
};
