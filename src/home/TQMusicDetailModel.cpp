#include "home/TQMusicDetailModel.h"

const ModelMapping::FieldTable<TQMusicDetailModel> &TQMusicDetailModel::fieldTable()
{
    using M = TQMusicDetailModel;
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
        .int64("musicId", &M::musicId)
        .text("name", &M::name)
        .text("smallIcon", &M::smallIcon)
        .text("aritst", &M::aritst)
        .text("artist", &M::artist)
        .boolean("isHiRes", &M::isHiRes)
        .boolean("isHot", &M::isHot)
        .boolean("isPlus", &M::isPlus);
    return table;
}
