/*
 * Binds the reply keys of a middle banner; unlike the top banner's icon, this one is read as a
 * QUrl and not as text.
 */
#include "models/TQMidBannerModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQMidBannerModel> &TQMidBannerModel::fieldTable()
{
    using M = TQMidBannerModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("content", &M::content)
                                           .int64("contentId", &M::contentId)
                                           .url("icon", &M::icon)
                                           .text("type", &M::type);
    return table;
}
