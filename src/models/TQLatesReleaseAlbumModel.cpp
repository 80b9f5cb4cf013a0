/*
 * Describes how an album card is read from JSON and turns a whole reply list into cards, using the
 * generic mapper for both.
 */
#include "models/TQLatesReleaseAlbumModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQLatesReleaseAlbumModel> &TQLatesReleaseAlbumModel::fieldTable()
{
    using M = TQLatesReleaseAlbumModel;
    // releaseTime is left out because the page sets it. musiclistId is read as text although
    // albumId is a 64-bit integer, so the two can't be compared without a conversion.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("albumId", &M::albumId)
                                           .text("icon", &M::icon)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isHot", &M::isHot)
                                           .boolean("isPlus", &M::isPlus)
                                           .text("title", &M::title)
                                           .text("name", &M::name)
                                           .int64("count", &M::count)
                                           .text("musiclistId", &M::musiclistId)
                                           .text("promotion", &M::promotion)
                                           .text("artist", &M::artist);
    return table;
}

QList<TQLatesReleaseAlbumModelPtr> TQLatesReleaseAlbumModel::LastReleaseModelsWithDict(const QJsonValue &array)
{
    // Taking a QJsonValue lets a caller pass a reply member directly, without converting it to an
    // array first.
    return ModelMapping::modelsWithJSON<TQLatesReleaseAlbumModel>(array);
}
