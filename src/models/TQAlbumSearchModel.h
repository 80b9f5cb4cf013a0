/*
 * Specialises the generic search page for album hits by naming the hit type, the reply key and the
 * page's own field table.
 */
#pragma once
// A page of album search hits (reply key "album").
#include "models/TQAlbumSModel.h"
#include "models/TQSearchPageModel.h"

class TQAlbumSearchModel;
using TQAlbumSearchModelPtr = std::shared_ptr<TQAlbumSearchModel>;

class TQAlbumSearchModel : public TQSearchPageModel<TQAlbumSModel>
{
public:
    // A compile-time member, so a template can read it from the type without an object.
    static constexpr const char *replyKey = "album";

    static const ModelMapping::FieldTable<TQAlbumSearchModel> &fieldTable();
    static TQAlbumSearchModelPtr modelWithSearchContent(const QJsonObject &content);
};
