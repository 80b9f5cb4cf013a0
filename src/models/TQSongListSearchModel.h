/*
 * Fixes the generic search page to song-list hits.
 */
#pragma once
// A page of song-list search hits (reply key "songlist").
#include "models/TQSearchPageModel.h"
#include "models/TQSongListSModel.h"

class TQSongListSearchModel;
using TQSongListSearchModelPtr = std::shared_ptr<TQSongListSearchModel>;

class TQSongListSearchModel : public TQSearchPageModel<TQSongListSModel>
{
public:
    // Case matters in the QJsonObject lookup: "songList" would not find the page stored under this
    // key.
    static constexpr const char *replyKey = "songlist";

    static const ModelMapping::FieldTable<TQSongListSearchModel> &fieldTable();
    static TQSongListSearchModelPtr modelWithSearchContent(const QJsonObject &content);
};
