/*
 * Supplies the table that fills one song-list hit; TQSongListSearchModel uses it for the entries
 * of a page.
 */
#include "models/TQSongListSModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSongListSModel> &TQSongListSModel::fieldTable()
{
    using M = TQSongListSModel;
    // hot and isHot are separate keys with separate fields, and neither updates the other. status
    // is bound as a boolean, not as a numeric code.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("createTime", &M::createTime)
                                           .boolean("hot", &M::hot)
                                           .text("icon", &M::icon)
                                           .int64("indexId", &M::indexId)
                                           .boolean("isHot", &M::isHot)
                                           .text("name_suggest", &M::name_suggest)
                                           .int64("num", &M::num)
                                           .boolean("status", &M::status)
                                           .text("title", &M::title);
    return table;
}
