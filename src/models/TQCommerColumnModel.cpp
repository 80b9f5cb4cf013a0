/*
 * Binds the reply keys of a column entry to its members. The member title has no entry in the
 * table, so a "title" key in the reply doesn't fill it.
 */
#include "models/TQCommerColumnModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQCommerColumnModel> &TQCommerColumnModel::fieldTable()
{
    using M = TQCommerColumnModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("content", &M::content)
                                           .int64("contentId", &M::contentId)
                                           .text("name", &M::name)
                                           .text("icon", &M::icon)
                                           .text("type", &M::type);
    return table;
}
