/*
 * Makes the generic search page hold artist hits; the base carries the page, while this class
 * contributes the key and the typed entry points.
 */
#pragma once
// A page of artist search hits (reply key "artist").
#include "models/TQArtistSModel.h"
#include "models/TQSearchPageModel.h"

class TQArtistSearchModel;
using TQArtistSearchModelPtr = std::shared_ptr<TQArtistSearchModel>;

class TQArtistSearchModel : public TQSearchPageModel<TQArtistSModel>
{
public:
    // Belongs to the type, so no page object is needed to read it.
    static constexpr const char *replyKey = "artist";

    static const ModelMapping::FieldTable<TQArtistSearchModel> &fieldTable();
    static TQArtistSearchModelPtr modelWithSearchContent(const QJsonObject &content);
};
