/*
 * Ties five text keys to the members of a recommended song list in one function-local static
 * table, built on the first call and returned by reference afterwards; each key is spelled as its
 * member is.
 */
#include "models/TQStreamingRecommendListModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQStreamingRecommendListModel> &TQStreamingRecommendListModel::fieldTable()
{
    using M = TQStreamingRecommendListModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("icon", &M::icon)
                                           .int64("musiclistId", &M::musiclistId)
                                           .text("title", &M::title)
                                           .text("name", &M::name)
                                           .int64("count", &M::count);
    return table;
}
