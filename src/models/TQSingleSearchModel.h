/*
 * Fixes the generic search page to track hits and to one reply key.
 */
#pragma once
// A page of track search hits (reply key "track").
#include "models/TQSearchPageModel.h"
#include "models/TQSingleModel.h"

class TQSingleSearchModel;
using TQSingleSearchModelPtr = std::shared_ptr<TQSingleSearchModel>;

class TQSingleSearchModel : public TQSearchPageModel<TQSingleModel>
{
public:
    // pageWithSearchContent reads this as Page::replyKey, so the member's name must stay.
    static constexpr const char *replyKey = "track";

    static const ModelMapping::FieldTable<TQSingleSearchModel> &fieldTable();
    static TQSingleSearchModelPtr modelWithSearchContent(const QJsonObject &content);
};
