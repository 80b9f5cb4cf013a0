/*
 * Builds the JSON shapes of the replies from fixture objects and, where needed, a user's state.
 * The functions work on copies and change neither the catalogue nor the user. A user's membership
 * grade decides the permission given for each quality of a track, and the followed sets decide the
 * follow marks. Song-list details are put together from the list card and the same rows that
 * charts use. The paging helpers at the end count pages from 0.
 */
#include "CatalogueViews.h"

#include <QDate>
#include <QDateTime>

namespace {
// Shared by stripInternal, which removes this key, and sliceIndex, which reads it, so the two
// cannot drift apart.
const QString kSlices = QStringLiteral("slices");

// Adds up the tracks of the separate discs: discs with 10 and 8 tracks give 18. A missing disc
// list or track list counts as 0.
int trackCount(const QJsonObject &album)
{
    int n = 0;
    for (const QJsonValue &cd : album.value(QStringLiteral("cdList")).toArray())
        n += int(cd.toObject().value(QStringLiteral("musiclist")).toArray().size());
    return n;
}
} // namespace

// Reads the grade from the membership object at each call, so a membership replaced by a coupon
// counts from the next reply on.
int CatalogueViews::userGrade(const ServiceUser &user)
{
    return int(serviceId(user.membership.value(QStringLiteral("grade"))));
}

// The object is taken by value, so the caller's fixture keeps its slice parameters. The call
// repeats itself for nested objects and for objects that sit directly in an array; an array inside
// another array is not entered.
QJsonObject CatalogueViews::stripInternal(QJsonObject o)
{
    // Removed before the loop starts, because removing a key during the walk would invalidate the
    // iterator.
    o.remove(kSlices);
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.value().isObject()) {
            it.value() = stripInternal(it.value().toObject());
        } else if (it.value().isArray()) {
            // toArray() returns a copy, so the changed array has to be assigned back below or the
            // stripping would be lost.
            QJsonArray a = it.value().toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a.at(i).isObject())
                    a[i] = stripInternal(a.at(i).toObject());
            it.value() = a;
        }
    }
    return o;
}

QJsonObject CatalogueViews::albumCard(const QJsonObject &a)
{
    // The toBool() calls turn a missing flag into false, so clients receive a real boolean. The
    // album's name is given as both "title" and "name".
    return {{"albumId", a.value("albumId")},
            {"icon", a.value("icon")},
            {"isHiRes", a.value("isHiRes").toBool()},
            {"isHot", a.value("isHot").toBool()},
            {"isPlus", a.value("isPlus").toBool()},
            {"title", a.value("name")},
            {"name", a.value("name")},
            {"count", trackCount(a)},
            {"musiclistId", ""},
            {"promotion", a.value("promotion")},
            {"artist", a.value("artist")},
            {"releaseTime", a.value("releaseTime")}};
}

QJsonObject CatalogueViews::albumDetail(const QJsonObject &album, const ServiceUser &user, int commentCount)
{
    QJsonObject d = stripInternal(album);
    const qint64 albumId = serviceId(album.value("albumId"));
    d.insert("isFollow", user.followedAlbums.contains(albumId));
    d.insert("hasComment", commentCount);
    // Discs and tracks come out as copies at each level, so each is written back after its change:
    // track into tracks, tracks into disc, disc into discs, discs into the detail. Leaving out one
    // of these steps drops the follow marks below it.
    QJsonArray cds = d.value("cdList").toArray();
    for (qsizetype i = 0; i < cds.size(); ++i) {
        QJsonObject cd = cds.at(i).toObject();
        QJsonArray tracks = cd.value("musiclist").toArray();
        for (qsizetype j = 0; j < tracks.size(); ++j) {
            QJsonObject t = tracks.at(j).toObject();
            // JSON keys are case-sensitive: tracks carry "isfollow" while the album itself carries
            // "isFollow".
            t.insert("isfollow", user.followedMusic.contains(serviceId(t.value("musicId"))));
            // The raw qualities say which grade they need but not whether this user may play them.
            // trackDetail and rankTrack work that out, so the raw list is left out here.
            t.remove("playModels");
            tracks[j] = t;
        }
        cd.insert("musiclist", tracks);
        cds[i] = cd;
    }
    d.insert("cdList", cds);
    return d;
}

QJsonObject CatalogueViews::trackDetail(const ServiceCatalogue::Track &t, const ServiceUser &user)
{
    const QJsonObject &a = t.album;
    const QJsonObject &m = t.track;
    const int grade = userGrade(user);
    QJsonArray models;
    QJsonArray formats;
    bool anySelected = false;
    for (const QJsonValue &v : m.value("playModels").toArray()) {
        const QJsonObject q = v.toObject();
        // Only the first quality marked as selected keeps its mark: true, false, true becomes
        // true, false, false. If none is marked, none is chosen here.
        const bool selected = q.value("selected").toBool() && !anySelected;
        anySelected = anySelected || selected;
        // A quality is permitted when the user's grade is at least the one it asks for: grade 100
        // against a needed 200 gives false. A quality without a grade asks for 0.
        models.append(QJsonObject{{"albumId", a.value("albumId")},
                                  {"bitrate", q.value("bitrate")},
                                  {"format", q.value("format")},
                                  {"indexId", q.value("indexId")},
                                  {"musicId", m.value("musicId")},
                                  {"permission", grade >= q.value("grade").toInt()},
                                  {"selected", selected},
                                  {"type", q.value("type")}});
        // Formats follow the order of the play models and repeat if two models share one, so the
        // positions in both arrays match.
        formats.append(q.value("format"));
    }
    // Fixing midnight to UTC makes the seconds independent of the machine's time zone: 1970-01-02
    // gives 86400. A date that does not parse gives 0.
    const QDate release = QDate::fromString(a.value("releaseTime").toString(), Qt::ISODate);
    return {{"albumName", a.value("name")},
            {"artist", m.value("artist")},
            {"albumId", a.value("albumId")},
            {"musicName", m.value("musicName")},
            {"icon", a.value("icon")},
            {"ReleaseTime", release.isValid() ? QDateTime(release, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() : 0},
            {"composer", m.value("composer")},
            {"player", m.value("player")},
            {"singer", m.value("singer")},
            {"conductor", m.value("conductor")},
            {"format", formats},
            {"bitrate", a.value("bitrate")},
            {"description", a.value("description")},
            {"listCa",
             QJsonArray{
                 QJsonObject{{"categoryId", a.value("categoryId")}, {"categoryName", ""}, {"categoryType", "album"}}}},
            {"hasComment", 0},
            {"duration", m.value("duration")},
            {"listRate", QJsonArray{}},
            {"listFormat", QJsonArray{}},
            {"playModels", models},
            {"isHiRes", a.value("isHiRes").toBool()},
            {"isFollow", user.followedMusic.contains(serviceId(m.value("musicId")))}};
}

// The caller supplies the rank, since only it knows how many rows came before; the number goes out
// as both "no" and "prjNo".
QJsonObject CatalogueViews::rankTrack(const ServiceCatalogue::Track &t, const ServiceUser &user, int no)
{
    const int grade = userGrade(user);
    QJsonArray rates;
    for (const QJsonValue &v : t.track.value("playModels").toArray()) {
        const QJsonObject q = v.toObject();
        // The grade test is the same as in trackDetail, but the permission is sent as the number 1
        // or 0 here and not as a boolean.
        rates.append(QJsonObject{{"bitrate", q.value("bitrate")},
                                 {"permission", grade >= q.value("grade").toInt() ? 1 : 0},
                                 {"type", q.value("type")}});
    }
    return {{"albumName", t.album.value("name")},
            {"artist", t.track.value("artist")},
            {"name", t.track.value("musicName")},
            {"icon", t.album.value("icon")},
            {"no", no},
            {"musicId", t.track.value("musicId")},
            {"isUp", false},
            {"prjNo", no},
            {"albumId", t.album.value("albumId")},
            {"promotion", 0},
            {"ratelist", rates},
            {"isHiRes", t.album.value("isHiRes").toBool()},
            {"isHot", t.album.value("isHot").toBool()},
            {"isPlus", t.album.value("isPlus").toBool()},
            {"isfollow", user.followedMusic.contains(serviceId(t.track.value("musicId")))}};
}

// Needs no user, since the row has no follow mark and no permission. The track's name fills
// "title" and "name", the album's name "subTitle" and "albumName".
QJsonObject CatalogueViews::favouriteTrack(const ServiceCatalogue::Track &t)
{
    return {{"icon", t.album.value("icon")},          {"musicId", t.track.value("musicId")},
            {"subTitle", t.album.value("name")},      {"title", t.track.value("musicName")},
            {"name", t.track.value("musicName")},     {"albumId", t.album.value("albumId")},
            {"albumName", t.album.value("name")},     {"artist", t.track.value("artist")},
            {"promotion", t.album.value("promotion")}};
}

QJsonObject CatalogueViews::freeTrialTrack(const ServiceCatalogue::Track &t)
{
    return {{"albumId", t.album.value("albumId")},     {"albumName", t.album.value("name")},
            {"artist", t.track.value("artist")},       {"duration", t.track.value("duration")},
            {"largeIcon", t.album.value("largeIcon")}, {"musicId", t.track.value("musicId")},
            {"name", t.track.value("musicName")},      {"rights", 1},
            {"smallIcon", t.album.value("smallIcon")}};
}

QJsonObject CatalogueViews::songlistCard(const QJsonObject &l)
{
    // "count" is the number of ids in the list, whether or not the catalogue knows them. With
    // three ids, one of them unknown, it is 3 while songlistDetail has two rows.
    return {{"musiclistId", l.value("musiclistId")},
            {"title", l.value("title")},
            {"name", l.value("name")},
            {"icon", l.value("icon")},
            {"count", l.value("musicIds").toArray().size()},
            {"description", l.value("description")},
            {"isHot", l.value("isHot").toBool()}};
}

QJsonObject CatalogueViews::songlistDetail(const QJsonObject &l, const ServiceCatalogue &c, const ServiceUser &user)
{
    // Starting from the card keeps the shared keys the same in lists and details.
    QJsonObject d = songlistCard(l);
    QJsonArray tracks;
    int no = 1;
    for (const QJsonValue &id : l.value("musicIds").toArray()) {
        const auto t = c.track(serviceId(id));
        if (t.valid)
            tracks.append(rankTrack(t, user, no++));
    }
    d.insert("musicList", tracks);
    d.insert("isfollow", user.followedMusiclists.contains(serviceId(l.value("musiclistId"))));
    return d;
}

QJsonObject CatalogueViews::ownPlaylist(const OwnPlaylist &p, const ServiceCatalogue &c, const QJsonValue &id)
{
    QString icon;
    // The playlist borrows the cover of its first track's album. The check is needed because
    // first() must not be called on an empty list; an empty playlist has an empty icon text.
    if (!p.musicIds.isEmpty())
        icon = c.track(p.musicIds.first()).album.value("icon").toString();
    return {{"playlistId", id}, {"name", p.name}, {"iconUrl", icon}, {"count", p.musicIds.size()}};
}

QJsonObject CatalogueViews::sliceIndex(const ServiceCatalogue::Quality &q, const QString &baseUrl)
{
    // Without slice parameters the object is empty and the defaults below apply: one segment, 4096
    // samples per frame and 32 frames per segment.
    const QJsonObject s = q.quality.value(kSlices).toObject();
    const qint64 indexId = serviceId(q.quality.value("indexId"));
    const int segments = s.value("segments").toInt(1);
    const int frameSize = s.value("frameSize").toInt(4096);
    const int segmentSize = s.value("segmentSize").toInt(32);
    QJsonArray names;
    // Numbers start at 0 and are padded to four digits, so index 57 and segment 3 give
    // "57-0003.flac". The names are relative to baseUrl below.
    for (int i = 0; i < segments; ++i)
        names.append(QStringLiteral("%1-%2.flac").arg(indexId).arg(i, 4, 10, QLatin1Char('0')));
    // A given sample count wins. Otherwise every segment counts as full: 1 * 32 * 4096 gives
    // 131072. The first factor is widened to 64 bits so that the whole product is computed without
    // int overflow.
    const qint64 samples = s.contains("samples") ? serviceId(s.value("samples"))
                                                 : qint64(segments) * segmentSize * frameSize;
    // The path is joined on directly, so the baseUrl passed in has to end with a slash.
    return {{"baseUrl", QStringLiteral("%1slices/%2/").arg(baseUrl).arg(indexId)},
            {"frameSize", frameSize},
            {"musicId", q.track.track.value("musicId")},
            {"names", names},
            {"sampleBit", s.value("sampleBit").toInt(16)},
            {"sampleRate", s.value("sampleRate").toInt(44100)},
            {"samples", samples},
            {"segmentSize", segmentSize},
            {"segments", segments}};
}

QJsonArray CatalogueViews::slice(const QJsonArray &all, qint64 pageNo, qint64 pageSize)
{
    // A size of 0 or less puts everything on page 0 and leaves later pages empty.
    if (pageSize <= 0)
        pageSize = all.size();
    QJsonArray out;
    // A negative page counts as page 0. Page 2 with size 30 covers positions 60 to 89, and a start
    // beyond the end gives an empty array.
    const qint64 start = qMax<qint64>(0, pageNo) * pageSize;
    for (qint64 i = start; i < all.size() && i < start + pageSize; ++i)
        out.append(all.at(i));
    return out;
}

QJsonObject CatalogueViews::page(const QJsonArray &all, qint64 pageNo, qint64 pageSize)
{
    // The lambda may refer to the array because it is called only before page returns.
    return page(all.size(), pageNo, pageSize, [&all](qint64 i) { return all.at(i); });
}

QJsonObject CatalogueViews::page(qint64 total, qint64 pageNo, qint64 pageSize,
                                 const std::function<QJsonValue(qint64)> &item)
{
    // With no items and no page size the size becomes 1, which keeps the division for totalPages
    // below from dividing by zero.
    const qint64 size = pageSize > 0 ? pageSize : qMax<qint64>(1, total);
    QJsonArray content;
    const qint64 start = qMax<qint64>(0, pageNo) * size;
    for (qint64 i = start; i < total && i < start + size; ++i)
        content.append(item(i));
    // Adding size - 1 rounds up: 61 items at 30 per page give 90 / 30 = 3 pages, and no items give
    // 0.
    return {{"number", pageNo},
            {"totalPages", (total + size - 1) / size},
            {"totalElements", total},
            {"content", content}};
}

QString CatalogueViews::highlight(const QString &text, const QString &keyword)
{
    // An empty keyword is found at each position without moving forward, so the loop below would
    // not end.
    if (keyword.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(keyword, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // The matched part is taken from the text and not from the keyword, so the original upper
        // and lower case is kept.
        out += text.mid(from, at - from) + QStringLiteral("<em>") + text.mid(at, keyword.size())
               + QStringLiteral("</em>");
        // The search goes on behind the match, so matches do not overlap: "aa" in "aaa" marks the
        // first two letters only.
        from = at + keyword.size();
    }
    // Adds what follows the last match, or the whole text if there was none.
    return out + text.mid(from);
}
