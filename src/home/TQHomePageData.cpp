/*
 * Turns the home reply into page data in two passes. First modelsOf parses the sections it knows
 * under "content" into typed lists keyed by section name, then fromReply walks the layout names
 * and picks the lists each one asks for. A name and its data are joined only by the text of the
 * name, so the keys here must match the service's spelling exactly. A plain name without a list
 * stays in layoutNames but gets no entry in recommendData, so readers must expect names without a
 * row.
 */
#include "home/TQHomePageData.h"

#include "foundation/ModelMapping.h"

#include <QJsonArray>

namespace {
// A missing section, or one that is not an object, reads as an empty object, so the result is an
// undefined value and not an error.
QJsonValue itemsOf(const QJsonObject &content, const QString &key)
{
    return content.value(key).toObject().value(QStringLiteral("items"));
}

bool hasItems(const QJsonObject &content, const QString &key)
{
    const QJsonValue items = itemsOf(content, key);
    return items.isArray() && !items.toArray().isEmpty();
}
} // namespace

qsizetype TQHomeRowData::size(qsizetype i) const
{
    if (i < 0 || i >= parts.size() || !parts.at(i))
        return 0;
    // The visitor is generic because each alternative of the variant is a QList; an index out of
    // range and an absent part have both been answered with 0 by now.
    return std::visit([](const auto &l) { return l.size(); }, *parts.at(i));
}

QHash<QString, TQHomeList> TQHomePageData::modelsOf(const QJsonObject &content)
{
    using ModelMapping::modelsWithJSON;
    QHash<QString, TQHomeList> models;
    models.insert(QStringLiteral("topBanners"), modelsWithJSON<TQBannerModel>(itemsOf(content, "topBanners")));
    models.insert(QStringLiteral("recommendedMusiclist"),
                  modelsWithJSON<TQStreamingRecommendListModel>(itemsOf(content, "recommendedMusiclist")));
    {
        const QJsonObject latest = content.value(QStringLiteral("latestReleaseAlbum")).toObject();
        auto albums = modelsWithJSON<TQLatesReleaseAlbumModel>(latest.value(QStringLiteral("items")));
        // The release time belongs to the section and not to its items, so it is copied onto each
        // album for tiles that see only their own model.
        const QString releaseTime = latest.value(QStringLiteral("releaseTime")).toString();
        for (const auto &a : albums)
            a->releaseTime = releaseTime;
        models.insert(QStringLiteral("latestReleaseAlbum"), albums);
    }
    for (int n = 1; n <= kNumberedGroups; ++n) {
        const QString key = QStringLiteral("middleBanners%1").arg(n);
        // The row is a strip that wraps; the service's few banners are laid out four times over.
        QList<TQMidBannerModelPtr> banners;
        // Three banners in the reply become twelve entries, in the order 1, 2, 3 repeated four
        // times.
        for (int copy = 0; copy < 4; ++copy)
            banners += modelsWithJSON<TQMidBannerModel>(itemsOf(content, key));
        // A group without banners gets no key, so a layout that names it finds nothing;
        // "topBanners" above is inserted even when its list is empty.
        if (!banners.isEmpty())
            models.insert(key, banners);
    }
    models.insert(QStringLiteral("recommendedMusic"),
                  TQSingleMusicModel::SingleMusicModelsWithDict(itemsOf(content, "recommendedMusic")));
    for (const char *chart : {"hotDayMusic", "hotWeekMusic", "hotMonthMusic"})
        models.insert(QLatin1String(chart),
                      TQSingleMusicCategoryModel::SingleMusicCategoryModelsWithDict(itemsOf(content, chart)));
    for (int n = 1; n <= kNumberedGroups; ++n) {
        const QString key = QStringLiteral("commonColumn%1").arg(n);
        if (!hasItems(content, key))
            continue;
        auto tiles = modelsWithJSON<TQCommerColumnModel>(itemsOf(content, key));
        const QString title = content.value(key).toObject().value(QStringLiteral("title")).toString();
        for (const auto &t : tiles)
            t->title = title;
        models.insert(key, tiles);
    }
    models.insert(QStringLiteral("recommendedAlbum"), TQRecommendedAlbummodelModel::RecommendedAlbumModelsWithDict(
                                                          itemsOf(content, "recommendedAlbum").toArray()));
    return models;
}

TQHomePageData TQHomePageData::fromReply(const QJsonObject &reply)
{
    // The result code is not looked at: whatever "content" holds becomes the page.
    const QJsonObject content = reply.value(QStringLiteral("content")).toObject();
    TQHomePageData page;
    for (const QJsonValue &v : content.value(QStringLiteral("layout")).toArray())
        if (v.isString())
            page.layoutNames.append(v.toString());
    // This runs after the layout is read, so the carousel leads the page even when the reply has
    // no layout at all.
    page.layoutNames.insert(0, QStringLiteral("topBanners"));

    const QHash<QString, TQHomeList> models = modelsOf(content);
    for (const QString &name : std::as_const(page.layoutNames)) {
        const QStringList parts = name.split(QLatin1Char(','));
        TQHomeRowData row;
        if (parts.size() < 2) {
            // A name without a comma is looked up whole. If it is unknown, the loop moves on
            // before the insert below.
            const auto it = models.constFind(name);
            if (it == models.constEnd())
                continue;
            row.parts.append(*it);
        } else {
            row.joined = true;
            for (const QString &p : parts) {
                const auto it = models.constFind(p);
                // An absent part is stored as an empty optional and not skipped, so part indexes
                // keep matching the positions in the name. With "commonColumn1,commonColumn2" and
                // no items for the first, part 0 is empty and part 1 still holds the second
                // column.
                row.parts.append(it == models.constEnd() ? std::optional<TQHomeList>{} : std::optional(*it));
            }
        }
        // The key is the full layout name, commas included, not its separate parts.
        page.recommendData.insert(name, row);
    }
    return page;
}
