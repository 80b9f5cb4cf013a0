/*
 * Names the members of a track category for ModelMapping, in a static table built once on the
 * first call and shared by later callers.
 */
#include "models/TQStreaminglistCaModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQStreaminglistCaModel> &TQStreaminglistCaModel::fieldTable()
{
    using M = TQStreaminglistCaModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("categoryId", &M::categoryId)
                                           .text("categoryName", &M::categoryName)
                                           .text("categoryType", &M::categoryType);
    return table;
}
