/*
 * Reuses the generic page table and lookup for song-list hits, so changes to paging belong in
 * TQSearchPageModel.
 */
#include "models/TQSongListSearchModel.h"

const ModelMapping::FieldTable<TQSongListSearchModel> &TQSongListSearchModel::fieldTable()
{
    static const auto table = pageTable<TQSongListSearchModel>();
    return table;
}

TQSongListSearchModelPtr TQSongListSearchModel::modelWithSearchContent(const QJsonObject &content)
{
    return pageWithSearchContent<TQSongListSearchModel>(content);
}
