/*
 * Describes once how the keys of an album map fill the fields of the model, and builds models from
 * such maps through ModelMapping. The keys are those that
 * TQSearchArtistQueryResult::resultWithAlbumHits writes, so a key renamed there must be renamed
 * here as well.
 */
#include "search/TQSearchArtistQueryResultModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSearchArtistQueryResultModel> &TQSearchArtistQueryResultModel::fieldTable()
{
    using M = TQSearchArtistQueryResultModel;
    // Built on the first call and shared by later ones, so the reference returned stays valid.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("artist", &M::artist)
                                           .text("artistQuery", &M::artistQuery)
                                           .text("corporation", &M::corporation)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .text("name", &M::name)
                                           .text("largeIcon", &M::largeIcon)
                                           .text("smallIcon", &M::smallIcon)
                                           .int64("indexId", &M::indexId);
    return table;
}

TQSearchArtistQueryResultModelPtr TQSearchArtistQueryResultModel::modelWithDict(const QVariantMap &dict)
{
    return ModelMapping::objectWithKeyValues<TQSearchArtistQueryResultModel>(dict);
}
