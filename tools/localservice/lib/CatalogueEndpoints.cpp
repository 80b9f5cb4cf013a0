/*
 * Answers the browsing requests: album pages and details, filter options, category search, charts
 * and song lists. A handler picks entries from ctx.catalogue, filters or sorts them where needed,
 * and leaves most of the shaping to CatalogueViews. Paged replies are cut with slice as the last
 * step, after filtering and sorting. Chart and detail replies also fetch the caller's state,
 * because follow marks and playing permissions differ from user to user. The handlers hold ctx by
 * reference, so it must outlive the router.
 */
#include "CatalogueEndpoints.h"

#include "CatalogueViews.h"
#include "EndpointSupport.h"

#include <algorithm>

using namespace endpoint;

namespace {

// Sorts the raw album objects first and shapes them into cards afterwards. Without newestFirst the
// cards keep the catalogue's order.
QJsonArray albumCards(const ServiceCatalogue &c, bool newestFirst)
{
    QList<QJsonObject> albums;
    for (const QJsonValue &v : c.albums())
        albums.append(v.toObject());
    // The stable sort leaves albums with the same release date in catalogue order, so pages do not
    // shift between requests.
    if (newestFirst)
        std::stable_sort(albums.begin(), albums.end(), [](const QJsonObject &a, const QJsonObject &b) {
            // Dates are compared as text, which matches time order only while they are written
            // year first with padded zeros: "2024-03-01" sorts before "2023-12-31" here. An album
            // without a date sorts last.
            return a.value("releaseTime").toString() > b.value("releaseTime").toString();
        });
    QJsonArray out;
    for (const QJsonObject &a : albums)
        out.append(CatalogueViews::albumCard(a));
    return out;
}

ServiceReply albumPage(const ServiceContext &ctx, const ServiceRequest &q, bool newestFirst)
{
    // A positive ctx.pageSize overrides whatever the caller sends. Otherwise "pagesize" wins if
    // both spellings are present.
    const QJsonObject c = q.content();
    // The pages send "pagesize"; older callers "pageSize".
    const qint64 size = ctx.pageSize > 0
                            ? ctx.pageSize
                            : serviceId(c.contains("pagesize") ? c.value("pagesize") : c.value("pageSize"), 30);
    // The full list is built even for one page, because totalElements has to count the albums on
    // the other pages too.
    const QJsonArray all = albumCards(ctx.catalogue, newestFirst);
    return ServiceReply::envelope(QJsonObject{{"items", CatalogueViews::slice(all, idArg(q, "pageNo"), size)},
                                              {"totalElements", qint64(all.size())}});
}

// An empty wanted text means that the filter is off. Otherwise the match is exact and
// case-sensitive, so "flac" does not find "FLAC".
bool textFilter(const QString &wanted, const QString &have)
{
    return wanted.isEmpty() || wanted == have;
}

// An unknown chart type gives an empty array, so the chart handlers answer with an empty list and
// not with an error.
QJsonArray chartsOf(const ServiceCatalogue &c, const QString &type)
{
    return c.object("charts").value(type).toArray();
}

// The category search's sort codes: "DS" (or none) the catalogue's own order, "LA"/"LD" by name,
// "PA" newest first, "PD" oldest first, "HD" hot first ("hot" too, as older callers send).
void sortByOrderCode(QList<QJsonObject> &hits, const QString &order)
{
    // Each order goes through a stable sort, so entries that compare equal stay in catalogue
    // order. A code without a branch below, "DS" among them, leaves the hits as they came.
    auto by = [&hits](auto less) { std::stable_sort(hits.begin(), hits.end(), less); };
    auto name = [](const QJsonObject &a) { return a.value("name").toString(); };
    auto released = [](const QJsonObject &a) { return a.value("releaseTime").toString(); };
    if (order == QLatin1String("LA"))
        by([&](const QJsonObject &a, const QJsonObject &b) {
            // This compares character codes without regard to case and does not follow a
            // language's own collation, so Chinese names come in code order.
            return name(a).compare(name(b), Qt::CaseInsensitive) < 0;
        });
    else if (order == QLatin1String("LD"))
        by([&](const QJsonObject &a, const QJsonObject &b) {
            return name(a).compare(name(b), Qt::CaseInsensitive) > 0;
        });
    else if (order == QLatin1String("PA"))
        by([&](const QJsonObject &a, const QJsonObject &b) { return released(a) > released(b); });
    else if (order == QLatin1String("PD"))
        by([&](const QJsonObject &a, const QJsonObject &b) { return released(a) < released(b); });
    else if (order == QLatin1String("HD") || order == QLatin1String("hot"))
        by([](const QJsonObject &a, const QJsonObject &b) {
            // True only when the first is hot and the second is not. Two hot or two ordinary
            // albums count as equal, which the sort needs for a consistent order and which keeps
            // each group in catalogue order.
            return a.value("isHot").toBool() && !b.value("isHot").toBool();
        });
}

// A category result card: the album card with the keys the result grid reads ("id" is the album).
QJsonObject categoryCard(const QJsonObject &a)
{
    QJsonObject card = CatalogueViews::albumCard(a);
    card.insert("id", a.value("albumId"));
    // Inserting an undefined value into a QJsonObject removes the key, so a field that the album
    // lacks is absent from the card and not null.
    for (const char *key : {"smallIcon", "largeIcon", "format", "bitrate", "price", "discountPrice"})
        card.insert(QLatin1String(key), a.value(QLatin1String(key)));
    return card;
}

} // namespace

// No handler here calls requireUser. Those that need user state pass the request's id straight to
// ctx.state.user.
void CatalogueEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addEndpoint("POST", "streaming/album/get_detail", [&ctx](const ServiceRequest &q) {
        const qint64 id = idArg(q, "albumId");
        const QJsonObject album = ctx.catalogue.album(id);
        if (album.isEmpty())
            return notFound(QStringLiteral("专辑不存在"));
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The count comes from the same list that save_for_album writes to, so a newly posted
        // comment shows in the next album detail.
        const int comments = int(ctx.state.albumComments(id, ctx.catalogue).size());
        return ServiceReply::envelope(CatalogueViews::albumDetail(album, u, comments));
    });
    // Recommended albums are the whole catalogue in its own order; the new releases below differ
    // only in the sort flag.
    r.addEndpoint("POST", "streaming/album/get_recommended",
                  [&ctx](const ServiceRequest &q) { return albumPage(ctx, q, false); });
    r.addEndpoint("POST", "streaming/album/get_newrelease",
                  [&ctx](const ServiceRequest &q) { return albumPage(ctx, q, true); });
    r.addEndpoint("POST", "streaming/album/get_allcategories", [&ctx](const ServiceRequest &) {
        return ServiceReply::envelope(QJsonObject{{"list", ctx.catalogue.array("albumCategories")}});
    });
    r.addEndpoint("POST", "streaming/album/get_topcategories", [&ctx](const ServiceRequest &) {
        QJsonArray top;
        for (const QJsonValue &v : ctx.catalogue.array("albumCategories")) {
            QJsonObject o = v.toObject();
            // The object is a copy, so removing "sub" here leaves the subcategories in place for
            // get_allcategories.
            o.remove("sub");
            top.append(o);
        }
        return ServiceReply::envelope(QJsonObject{{"list", top}});
    });
    r.addEndpoint("POST", "streaming/album/brand", [&ctx](const ServiceRequest &) {
        // Labels are options of the filter: each carries its id under "id" as well.
        QJsonArray brands;
        for (const QJsonValue &v : ctx.catalogue.array("brands")) {
            QJsonObject b = v.toObject();
            // An "id" already in the fixture is kept. Otherwise a label with brandId 5 gets id 5
            // as well.
            if (!b.contains("id"))
                b.insert("id", b.value("brandId"));
            brands.append(b);
        }
        return ServiceReply::envelope(QJsonObject{{"brand", brands}});
    });
    r.addEndpoint("POST", "streaming/category/search", [&ctx](const ServiceRequest &q) {
        // For these three numbers 0 means "no filter", so a category or grade numbered 0 could not
        // be searched for.
        const qint64 pId = idArg(q, "pId"), subId = idArg(q, "subId"), grade = idArg(q, "grade");
        const QString format = textArg(q, "format"), bitrate = textArg(q, "bitrate"), brand = textArg(q, "brandId"),
                      order = textArg(q, "orderby");
        QList<QJsonObject> hits;
        for (const QJsonValue &v : ctx.catalogue.albums()) {
            const QJsonObject a = v.toObject();
            // An album must pass all six tests. The brand arrives as text, so the album's number
            // is turned into decimal text first: 12 matches "12".
            if ((pId && serviceId(a.value("categoryId")) != pId)
                || (subId && serviceId(a.value("subCategoryId")) != subId)
                || (grade && serviceId(a.value("grade")) != grade) || !textFilter(format, a.value("format").toString())
                || !textFilter(bitrate, a.value("bitrate").toString())
                || !textFilter(brand, QString::number(serviceId(a.value("brandId")))))
                continue;
            hits.append(a);
        }
        // Sorting has to come before slicing; otherwise each page would be ordered only within
        // itself.
        sortByOrderCode(hits, order);
        QJsonArray cards;
        for (const QJsonObject &a : hits)
            cards.append(categoryCard(a));
        return ServiceReply::envelope(
            QJsonObject{{"list", CatalogueViews::slice(cards, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))},
                        {"totalElements", qint64(cards.size())}});
    });
    r.addEndpoint("POST", "streaming/music/find_hot_snapshoot", [&ctx](const ServiceRequest &q) {
        const QString type = textArg(q, "type");
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        QJsonArray items;
        for (const QJsonValue &v : chartsOf(ctx.catalogue, type)) {
            const QJsonObject chart = v.toObject();
            QJsonArray top;
            int no = 1;
            for (const QJsonValue &id : chart.value("musicIds").toArray()) {
                const auto t = ctx.catalogue.track(serviceId(id));
                // The rank grows only when a track is added, so an id unknown to the catalogue
                // leaves no gap. With ids 11, 12, 13 and 14, where 11 is unknown, the rows are 12,
                // 13 and 14 with ranks 1, 2 and 3. After that the rank is 4 and further tracks are
                // passed over.
                if (t.valid && no <= 3)
                    top.append(CatalogueViews::rankTrack(t, u, no++));
            }
            // The entry repeats the type and categoryId because find_hot needs both to select the
            // full chart. Name and icon are given under two keys each.
            items.append(QJsonObject{{"categoryId", chart.value("categoryId")},
                                     {"categoryName", chart.value("name")},
                                     {"categoryIcon", chart.value("icon")},
                                     {"name", chart.value("name")},
                                     {"icon", chart.value("icon")},
                                     {"type", type},
                                     {"items", top}});
        }
        return ServiceReply::envelope(QJsonObject{{"items", items}});
    });
    r.addEndpoint("POST", "streaming/music/find_hot", [&ctx](const ServiceRequest &q) {
        const QString type = textArg(q, "type");
        const qint64 categoryId = idArg(q, "categoryId");
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        QJsonArray items;
        for (const QJsonValue &v : chartsOf(ctx.catalogue, type)) {
            const QJsonObject chart = v.toObject();
            // An id that matches no chart leaves items empty, and the reply is still a normal
            // envelope.
            if (serviceId(chart.value("categoryId")) != categoryId)
                continue;
            int no = 1;
            for (const QJsonValue &id : chart.value("musicIds").toArray()) {
                const auto t = ctx.catalogue.track(serviceId(id));
                // Ranks follow the same rule as in the snapshot, without the limit of three, so a
                // track has the same number in both replies.
                if (t.valid)
                    items.append(CatalogueViews::rankTrack(t, u, no++));
            }
        }
        return ServiceReply::envelope(QJsonObject{{"items", items}});
    });
    r.addEndpoint("POST", "streaming/musiclist/get_categories", [&ctx](const ServiceRequest &) {
        return ServiceReply::envelope(QJsonObject{{"items", ctx.catalogue.array("songlistCategories")}});
    });
    r.addEndpoint("POST", "streaming/musiclist/find_by_category", [&ctx](const ServiceRequest &q) {
        const qint64 categoryId = idArg(q, "categoryId");
        QJsonArray cards;
        for (const QJsonValue &v : ctx.catalogue.songlists()) {
            const QJsonObject l = v.toObject();
            // The array is kept in a local because begin and end must come from the same object;
            // two toArray() calls would give iterators into different temporaries.
            const QJsonArray cats = l.value("categoryIds").toArray();
            // Category 0 takes in every song list. Otherwise one matching id is enough, since a
            // list may belong to several categories, and a list with none is left out.
            if (categoryId == 0 || std::any_of(cats.begin(), cats.end(), [&](const QJsonValue &c) {
                    return serviceId(c) == categoryId;
                }))
                cards.append(CatalogueViews::songlistCard(l));
        }
        return ServiceReply::envelope(QJsonObject{
            {"items", CatalogueViews::slice(cards, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))}});
    });
    r.addEndpoint("POST", "streaming/musiclist/find_recommended", [&ctx](const ServiceRequest &q) {
        QJsonArray cards;
        // A list without the "recommended" key counts as not recommended, because toBool() gives
        // false for a missing value.
        for (const QJsonValue &v : ctx.catalogue.songlists())
            if (v.toObject().value("recommended").toBool())
                cards.append(CatalogueViews::songlistCard(v.toObject()));
        return ServiceReply::envelope(QJsonObject{
            {"items", CatalogueViews::slice(cards, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))}});
    });
    r.addEndpoint("POST", "streaming/musiclist/get_detail", [&ctx](const ServiceRequest &q) {
        const QJsonObject l = ctx.catalogue.songlist(idArg(q, "musiclistId"));
        if (l.isEmpty())
            return notFound(QStringLiteral("歌单不存在"));
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The detail sits under "ret", unlike the album detail, which is the reply body itself.
        return ServiceReply::envelope(QJsonObject{{"ret", CatalogueViews::songlistDetail(l, ctx.catalogue, u)}});
    });
}
