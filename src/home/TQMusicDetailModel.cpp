/*
 * Ties the service's JSON keys to the members of an album card. Both factory functions leave the
 * conversion to ModelMapping, for one object or for an array, so a new field needs a member and a
 * line in the table.
 */
#include "home/TQMusicDetailModel.h"

// The table is built once, on the first call, and the returned reference stays valid afterwards.
// The keys "aritst" and "artist" fill separate members, so neither overwrites the other and the
// reader chooses.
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
                                                         .boolean("isPlus", &M::isPlus)
                                                         // The category search names the album's id "id".
                                                         .custom("id", [](M &m, const QVariant &v) {
                                                             // This fills the same member as "musicId": an "id"
                                                             // of 42 gives musicId 42. A value that cannot be
                                                             // read as an integer leaves the member as it was, 0
                                                             // by default.
                                                             if (auto x = ModelMapping::readInt64(v))
                                                                 m.musicId = *x;
                                                         });
    return table;
}

TQMusicDetailModelPtr TQMusicDetailModel::musicDetailModelWithDict(const QJsonObject &dict)
{
    return ModelMapping::modelWithJSON<TQMusicDetailModel>(dict);
}

QList<TQMusicDetailModelPtr> TQMusicDetailModel::musicDatailModelsWithDict(const QJsonValue &array)
{
    return ModelMapping::modelsWithJSON<TQMusicDetailModel>(array);
}
