#pragma once
// An entry of the home page's top banner carousel.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQBannerModel;
using TQBannerModelPtr = std::shared_ptr<TQBannerModel>;

class TQBannerModel
{
public:
    QString icon;
    qint64 contentId = 0; // album id or song-list id, by type
    QString type;         // "album", "musiclist" or "other"
    QString content;      // web address for "other"

    static const ModelMapping::FieldTable<TQBannerModel> &fieldTable();
};
