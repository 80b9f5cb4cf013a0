/*
 * Hands this page type to the shared search-page templates, which build its field table and the
 * page itself.
 */
#include "models/TQAlbumSearchModel.h"

const ModelMapping::FieldTable<TQAlbumSearchModel> &TQAlbumSearchModel::fieldTable()
{
    static const auto table = pageTable<TQAlbumSearchModel>();
    return table;
}

TQAlbumSearchModelPtr TQAlbumSearchModel::modelWithSearchContent(const QJsonObject &content)
{
    return pageWithSearchContent<TQAlbumSearchModel>(content);
}
