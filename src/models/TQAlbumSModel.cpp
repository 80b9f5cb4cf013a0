/*
 * Binds the reply keys of an album search hit to the members that receive them.
 */
#include "models/TQAlbumSModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQAlbumSModel> &TQAlbumSModel::fieldTable()
{
    using M = TQAlbumSModel;
    // Built on the first call and kept until the program ends, so callers can hold the reference;
    // C++ makes this first initialisation safe across threads.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("largeIcon", &M::largeIcon)
                                           .text("namelight", &M::namelight)
                                           .text("artist", &M::artist)
                                           .int64("indexId", &M::indexId)
                                           .boolean("isHot", &M::isHot)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isPlus", &M::isPlus);
    return table;
}
