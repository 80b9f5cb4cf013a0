#pragma once
// The home reply turned into what the page shows: the ordered layout names (the banner carousel
// first) and, per name, the row's data. Names joined with "," get one part per joined name.
#include "home/TQSingleMusicModel.h"
#include "models/TQBannerModel.h"
#include "models/TQCommerColumnModel.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQMidBannerModel.h"
#include "models/TQRecommendedAlbummodelModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>
#include <variant>

using TQHomeList =
    std::variant<QList<TQBannerModelPtr>, QList<TQStreamingRecommendListModelPtr>, QList<TQLatesReleaseAlbumModelPtr>,
                 QList<TQMidBannerModelPtr>, QList<TQSingleMusicModelPtr>, QList<TQSingleMusicCategoryModelPtr>,
                 QList<TQCommerColumnModelPtr>, QList<TQRecommendedAlbummodelModelPtr>>;

struct TQHomeRowData
{
    // One part for a plain name, one per joined name otherwise; a part the reply lacks is empty.
    QList<std::optional<TQHomeList>> parts;
    bool joined = false;

    // The list of part i when it holds lists of T; empty otherwise.
    template <class T> QList<T> list(qsizetype i = 0) const
    {
        if (i < 0 || i >= parts.size() || !parts.at(i))
            return {};
        if (const auto *l = std::get_if<QList<T>>(&*parts.at(i)))
            return *l;
        return {};
    }
    qsizetype size(qsizetype i = 0) const;
};

struct TQHomePageData
{
    QStringList layoutNames;
    QHash<QString, TQHomeRowData> recommendData; // a plain name the reply lacks has no entry

    static constexpr int kNumberedGroups = 15; // "middleBanners%d" and "commonColumn%d", 1 to 15

    static TQHomePageData fromReply(const QJsonObject &reply);
    // The models dictionary: each list of the reply under its key.
    static QHash<QString, TQHomeList> modelsOf(const QJsonObject &content);
};
