#include "home/TQMusicMenuModel.h"

const ModelMapping::FieldTable<TQMusicMenuModel> &TQMusicMenuModel::fieldTable()
{
    using M = TQMusicMenuModel;
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
        .text("icon", &M::icon)
        .text("name", &M::name)
        .int64("musiclistId", &M::musiclistId);
    return table;
}
