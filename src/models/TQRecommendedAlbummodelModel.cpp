/*
 * Describes once how a recommended album's keys map to its fields, and wraps the shared mapping
 * code for single albums and arrays. Each factory exists for Qt variant and Qt JSON input, so
 * callers pass whichever form they hold without converting it first.
 */
#include "models/TQRecommendedAlbummodelModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQRecommendedAlbummodelModel> &TQRecommendedAlbummodelModel::fieldTable()
{
    using M = TQRecommendedAlbummodelModel;
    // Built on the first call and shared by later ones. promotion is bound as text here, while
    // TQRankMusicModel holds a number under that name.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("albumId", &M::albumId)
                                           .text("icon", &M::icon)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isHot", &M::isHot)
                                           .boolean("isPlus", &M::isPlus)
                                           .text("title", &M::title)
                                           .text("promotion", &M::promotion)
                                           .text("artist", &M::artist);
    return table;
}

TQRecommendedAlbummodelModelPtr TQRecommendedAlbummodelModel::RecommendedAlbumModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQRecommendedAlbummodelModel>(dict);
}

TQRecommendedAlbummodelModelPtr TQRecommendedAlbummodelModel::RecommendedAlbumModelWithDict(const QJsonObject &dict)
{
    return NSBaseModel::modelWithDict<TQRecommendedAlbummodelModel>(dict);
}

QList<TQRecommendedAlbummodelModelPtr> TQRecommendedAlbummodelModel::RecommendedAlbumModelsWithDict(
    const QVariantList &array)
{
    // modelsWithArray returns an optional; value_or turns its empty state into an empty list.
    return ModelMapping::modelsWithArray<TQRecommendedAlbummodelModel>(QVariant(array))
        .value_or(QList<TQRecommendedAlbummodelModelPtr>{});
}

QList<TQRecommendedAlbummodelModelPtr> TQRecommendedAlbummodelModel::RecommendedAlbumModelsWithDict(
    const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQRecommendedAlbummodelModel>(QJsonValue(array));
}
