/*
 * Supplies the artist page type to the same templates that serve the album page, for both table
 * and page.
 */
#include "models/TQArtistSearchModel.h"

const ModelMapping::FieldTable<TQArtistSearchModel> &TQArtistSearchModel::fieldTable()
{
    static const auto table = pageTable<TQArtistSearchModel>();
    return table;
}

TQArtistSearchModelPtr TQArtistSearchModel::modelWithSearchContent(const QJsonObject &content)
{
    return pageWithSearchContent<TQArtistSearchModel>(content);
}
