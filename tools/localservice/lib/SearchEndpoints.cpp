/*
 * Searches the catalogue by plain substring and shapes the matches into result pages. The three
 * keyword handlers read their arguments, fetch the user's state and go through search(), which
 * filters and matches records, then builds hits for the requested page. Suggestions are drawn from
 * those same pages, so they follow the same matching rules. Handlers keep a reference to the
 * context, which therefore has to outlive the router.
 */
#include "SearchEndpoints.h"

#include "CatalogueViews.h"
#include "EndpointSupport.h"

#include <QUrl>

using namespace endpoint;

namespace {

// An empty keyword matches nothing; without that check contains() would accept every text.
bool matches(const QString &text, const QString &keyword)
{
    return !keyword.isEmpty() && text.contains(keyword, Qt::CaseInsensitive);
}

QJsonObject albumHit(const QJsonObject &a, const QString &kw)
{
    return {{"largeIcon", a.value("largeIcon")},
            {"namelight", CatalogueViews::highlight(a.value("name").toString(), kw)},
            {"name", a.value("name")},
            {"artist", a.value("artist")},
            {"indexId", a.value("albumId")},
            {"isHot", a.value("isHot").toBool()},
            {"isHiRes", a.value("isHiRes").toBool()},
            {"isPlus", a.value("isPlus").toBool()}};
}

// Mixes three sources: the track, its album (grade, icons, brand, flags) and the user's follow
// list. Fields missing from the records are left out of the hit, because QJsonObject drops a key
// whose value is undefined.
QJsonObject trackHit(const ServiceCatalogue::Track &t, const ServiceUser &u, const QString &kw)
{
    const QJsonObject &a = t.album;
    const QJsonObject &m = t.track;
    // The first quality stands for the track in all the bitrate and format fields. A track without
    // "playModels" gives an empty object here, so those fields are absent.
    const QJsonObject q = m.value("playModels").toArray().first().toObject();
    return {{"applePriceLevelId", 0},
            {"artist", m.value("artist")},
            {"artistlight", CatalogueViews::highlight(m.value("artist").toString(), kw)},
            {"auditionUrl", ""},
            {"bbitrate", q.value("bitrate")},
            {"bitRate", q.value("bitrate")},
            {"bitRates", q.value("bitrate")},
            {"brand", ""},
            {"categoryname", ""},
            {"corporationId", a.value("brandId")},
            {"createTime", 0},
            {"deleted", false},
            {"downloadUrl", ""},
            {"duration", QString::number(m.value("duration").toInt())},
            {"format", q.value("format")},
            {"formats", q.value("format")},
            {"grade", a.value("grade")},
            {"grades", QString::number(a.value("grade").toInt())},
            {"icon", a.value("icon")},
            {"indexId", m.value("musicId")},
            {"isHiRes", a.value("isHiRes").toBool()},
            {"isPlus", a.value("isPlus").toBool()},
            {"name", m.value("musicName")},
            {"name_suggest", m.value("musicName")},
            {"namelight", CatalogueViews::highlight(m.value("musicName").toString(), kw)},
            {"price", 0},
            {"promotion", a.value("promotion")},
            {"sbitRate", q.value("bitrate")},
            {"segmented", true},
            {"size", 0},
            {"smallIcon", a.value("smallIcon")},
            {"typeId", a.value("categoryId")},
            {"albumId", a.value("albumId")},
            {"isfollow", u.followedMusic.contains(serviceId(m.value("musicId"))) ? 1 : 0}};
}

// "num" is counted from the list's "musicIds", so it follows the fixture without a stored total.
QJsonObject songlistHit(const QJsonObject &l, const QString &kw)
{
    return {{"createTime", 0},
            {"hot", l.value("isHot").toBool()},
            {"icon", l.value("icon")},
            {"indexId", l.value("musiclistId")},
            {"isHot", l.value("isHot").toBool()},
            {"name_suggest", l.value("title")},
            {"namelight", CatalogueViews::highlight(l.value("title").toString(), kw)},
            {"num", qint64(l.value("musicIds").toArray().size())},
            {"status", true},
            {"title", l.value("title")}};
}

// Unlike the other hits, this one keeps the artist's full record and adds two fields to it.
QJsonObject artistHit(const QJsonObject &a, const QString &kw)
{
    QJsonObject o = a;
    o.insert("namelight", CatalogueViews::highlight(a.value("name").toString(), kw));
    o.insert("name_suggest", a.value("name"));
    return o;
}

} // namespace

// All four filters must hold. Tracks are tested through their album's values too, so a track's own
// "playModels" play no part in filtering.
bool SearchEndpoints::Filter::passes(const QJsonObject &album) const
{
    auto same = [](const QString &want, const QJsonValue &have) {
        // Fixtures may store a value as a number while requests carry text: 1411 becomes "1411"
        // before comparing. Case is ignored, so "flac" matches "FLAC".
        const QString text = have.isDouble() ? QString::number(have.toInteger()) : have.toString();
        return want.isEmpty() || want.compare(text, Qt::CaseInsensitive) == 0;
    };
    return same(grade, album.value("grade")) && same(format, album.value("format"))
           && same(bitRate, album.value("bitrate")) && same(brandId, album.value("brandId"));
}

// An empty kind means the same as "all". A kind that none of the branches knows gives an empty
// object, while a known kind with no matches still gets its page.
QJsonObject SearchEndpoints::search(const ServiceContext &ctx, const ServiceUser &u, const QString &kind,
                                    const QString &kw, qint64 pageNo, qint64 pageSize, const Filter &filter)
{
    const bool all = kind == QLatin1String("all") || kind.isEmpty();
    const ServiceCatalogue &c = ctx.catalogue;
    // The matches are counted whole, but hit objects are made only for the page's own, so a
    // keyword matching tens of thousands of tracks costs what the page holds.
    auto pageOf = [pageNo, pageSize](const auto &matched, auto hit) {
        return CatalogueViews::page(matched.size(), pageNo, pageSize, [&](qint64 i) { return hit(matched.at(i)); });
    };
    QJsonObject out;
    if (all || kind == QLatin1String("album")) {
        QList<QJsonObject> matched;
        for (const QJsonValue &v : c.albums()) {
            const QJsonObject a = v.toObject();
            // The filter is checked before the text, and one match among name, artist and composer
            // is enough.
            if (filter.passes(a)
                && (matches(a.value("name").toString(), kw) || matches(a.value("artist").toString(), kw)
                    || matches(a.value("composer").toString(), kw)))
                matched.append(a);
        }
        out.insert("album", pageOf(matched, [&kw](const QJsonObject &a) { return albumHit(a, kw); }));
    }
    // "track" and "music" ask for the same search, and both find their result under "track".
    if (all || kind == QLatin1String("track") || kind == QLatin1String("music")) {
        QList<ServiceCatalogue::Track> matched;
        for (qint64 id : c.allMusicIds()) {
            const auto t = c.track(id);
            if (filter.passes(t.album)
                && (matches(t.track.value("musicName").toString(), kw)
                    || matches(t.track.value("artist").toString(), kw)
                    || matches(t.track.value("composer").toString(), kw)))
                matched.append(t);
        }
        out.insert("track",
                   pageOf(matched, [&u, &kw](const ServiceCatalogue::Track &t) { return trackHit(t, u, kw); }));
    }
    // Song lists and artists ignore the filter; setting a grade narrows albums and tracks but not
    // these two.
    if (all || kind == QLatin1String("songlist")) {
        QList<QJsonObject> matched;
        for (const QJsonValue &v : c.songlists())
            if (matches(v.toObject().value("title").toString(), kw))
                matched.append(v.toObject());
        out.insert("songlist", pageOf(matched, [&kw](const QJsonObject &l) { return songlistHit(l, kw); }));
    }
    if (all || kind == QLatin1String("artist")) {
        QList<QJsonObject> matched;
        for (const QJsonValue &v : c.array("artists"))
            if (matches(v.toObject().value("name").toString(), kw))
                matched.append(v.toObject());
        out.insert("artist", pageOf(matched, [&kw](const QJsonObject &a) { return artistHit(a, kw); }));
    }
    return out;
}

void SearchEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addEndpoint("GET", "es/getHotKeywords", [&ctx](const ServiceRequest &) {
        return ServiceReply::envelope(QJsonObject{{"hotKeywords", ctx.catalogue.array("hotKeywords")}});
    });
    r.addEndpoint("POST", "streaming/es/suggest", [&ctx](const ServiceRequest &q) {
        const QString kw = textArg(q, "keyword");
        const QString kind = textArg(q, "type");
        // "size" takes precedence over "pageSize" whenever it is present. Numbers and numeric
        // strings are both accepted, and an unreadable or missing value becomes 10.
        const qint64 size = serviceId(q.content().contains("size") ? q.content().value("size")
                                                                   : q.content().value("pageSize"),
                                      10);
        // Without a kind only the first names of each are read, so only that many hits are made.
        const qint64 hitsAsked = kind.isEmpty() ? qMax<qint64>(size, 1) : 0;
        // The kind is passed on as it came, so naming one leaves the other result groups out and
        // their loops below add nothing.
        const QJsonObject found = search(ctx, ctx.state.user(q.coraWaveId(), ctx.catalogue), kind, kw, 0, hitsAsked);
        QJsonArray suggest;
        // Stops at the requested size and skips exact repeats. With size 3, albums A and B and
        // tracks B and C give A, B, C, and no song list or artist is reached. A size of zero or
        // less gives an empty list.
        auto add = [&](const QString &text) {
            if (suggest.size() < size && !suggest.contains(text))
                suggest.append(text);
        };
        // The order of these loops is the priority: albums fill the list first, then tracks, song
        // lists and artists.
        for (const QJsonValue &h : found.value("album").toObject().value("content").toArray())
            add(h.toObject().value("name").toString());
        for (const QJsonValue &h : found.value("track").toObject().value("content").toArray())
            add(h.toObject().value("name").toString());
        // Song list hits carry "title" where the others carry "name".
        for (const QJsonValue &h : found.value("songlist").toObject().value("content").toArray())
            add(h.toObject().value("title").toString());
        for (const QJsonValue &h : found.value("artist").toObject().value("content").toArray())
            add(h.toObject().value("name").toString());
        QJsonObject content{{"suggest", suggest}};
        // The page is returned under the kind the client sent, so "music" has to be read from
        // "track" but is still answered as "music". A kind without a result adds no key.
        if (!kind.isEmpty())
            content.insert(kind, found.value(kind == QLatin1String("music") ? QStringLiteral("track") : kind));
        return ServiceReply::envelope(content);
    });
    r.addEndpoint("POST", "streaming/es/search", [&ctx](const ServiceRequest &q) {
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The order of the values must follow the members of Filter, as this is aggregate
        // initialization; swapping two would compile and filter on the wrong field.
        const Filter filter{textArg(q, "grade"), textArg(q, "format"), textArg(q, "bitRate"), textArg(q, "brandId")};
        return ServiceReply::envelope(search(ctx, u, textArg(q, "type"), textArg(q, "keyword"), idArg(q, "pageNo"),
                                             pageSizeArg(ctx, q, "pageSize", 999), filter));
    });
    r.addEndpoint("POST", "es/search", [&ctx](const ServiceRequest &q) {
        // This one carries its keyword percent-encoded.
        const QString kw = QUrl::fromPercentEncoding(textArg(q, "keyword").toUtf8());
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // No filter is passed, so grade, format, bit rate and brand arguments have no effect here,
        // and the default page size is 10.
        return ServiceReply::envelope(
            search(ctx, u, textArg(q, "type"), kw, idArg(q, "pageNo"), idArg(q, "pageSize", 10)));
    });
}
