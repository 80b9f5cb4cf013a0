/*
 * Binds the reply keys of an album track to its members, keeping the artist, singer, player,
 * conductor and composer credits in separate fields.
 */
#include "models/TQMusicListModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQMusicListModel> &TQMusicListModel::fieldTable()
{
    using M = TQMusicListModel;
    // isSelected is absent on purpose: it is the page's check state, and an entry here would let a
    // reply change it.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("artist", &M::artist)
                                           .text("singer", &M::singer)
                                           .text("player", &M::player)
                                           .text("conductor", &M::conductor)
                                           .text("musicName", &M::musicName)
                                           .text("collection", &M::collection)
                                           .int64("musicId", &M::musicId)
                                           .text("composer", &M::composer)
                                           .int64("trackNo", &M::trackNo)
                                           .boolean("isfollow", &M::isfollow);
    return table;
}
