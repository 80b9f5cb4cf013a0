/*
 * Lists the reply keys of a banner entry; contentId is read as a 64-bit integer, the other keys as
 * text.
 */
#include "models/TQBannerModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQBannerModel> &TQBannerModel::fieldTable()
{
    using M = TQBannerModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("icon", &M::icon)
                                           .int64("contentId", &M::contentId)
                                           .text("type", &M::type)
                                           .text("content", &M::content);
    return table;
}
