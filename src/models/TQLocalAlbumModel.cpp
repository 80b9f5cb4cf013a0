/*
 * Names the keys under which a local album's members are reached: the cover goes through as raw
 * bytes, the tracks as a nested list of TQLocalMusicModel.
 */
#include "models/TQLocalAlbumModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQLocalAlbumModel> &TQLocalAlbumModel::fieldTable()
{
    using M = TQLocalAlbumModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("artist", &M::artist)
                                           .text("album", &M::album)
                                           .bytes("image", &M::image)
                                           .models<TQLocalMusicModel>("localMusics", &M::localMusics);
    return table;
}
