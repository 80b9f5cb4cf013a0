/*
 * Binds the reply keys of an artist search hit to its members, with times and the id as 64-bit
 * integers.
 */
#include "models/TQArtistSModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQArtistSModel> &TQArtistSModel::fieldTable()
{
    using M = TQArtistSModel;
    // Each key is paired with a member pointer, so renaming a member leaves the key alone, while a
    // changed key string alters what is read from the reply.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("namelight", &M::namelight)
                                           .int64("createTime", &M::createTime)
                                           .boolean("deleted", &M::deleted)
                                           .text("iconUrl", &M::iconUrl)
                                           .int64("indexId", &M::indexId)
                                           .text("introduction", &M::introduction)
                                           .text("name", &M::name)
                                           .text("name_suggest", &M::name_suggest)
                                           .int64("updateTime", &M::updateTime);
    return table;
}
