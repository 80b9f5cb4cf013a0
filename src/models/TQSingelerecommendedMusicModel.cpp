/*
 * Maps the text and id keys of a track onto fields and converts a JSON array of such tracks in one
 * call. The class has no base class, so the table is the only mapping it supplies.
 */
#include "models/TQSingelerecommendedMusicModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSingelerecommendedMusicModel> &TQSingelerecommendedMusicModel::fieldTable()
{
    using M = TQSingelerecommendedMusicModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("icon", &M::icon)
                                           .int64("musicId", &M::musicId)
                                           .text("subTitle", &M::subTitle)
                                           .text("title", &M::title)
                                           .text("name", &M::name)
                                           .int64("albumId", &M::albumId)
                                           .text("albumName", &M::albumName)
                                           .text("artist", &M::artist)
                                           .text("promotion", &M::promotion);
    return table;
}

QList<TQSingelerecommendedMusicModelPtr> TQSingelerecommendedMusicModel::SingelerecommendedMusicWithDict(
    const QJsonValue &array)
{
    // The parameter is a QJsonValue rather than an array, so a caller can pass a looked-up member
    // directly.
    return ModelMapping::modelsWithJSON<TQSingelerecommendedMusicModel>(array);
}
