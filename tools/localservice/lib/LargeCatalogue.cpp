/*
 * Builds catalogue and reply entries in plain loops, with ids and titles that follow from the
 * arguments, so a test can predict each entry without reading it back. album() fills a complete
 * album with discs and tracks, and musicIds() walks that same structure to get the track ids out
 * again, for instance to hand to songlists(). The flat lists other than albums() share numbered(),
 * which does the counting while a lambda supplies the fields. Nothing is stored here: each call
 * returns a new JSON value, and the caller must choose id ranges that don't collide.
 */
#include "LargeCatalogue.h"

namespace {

// The fields common to album() and albums(). "cdList" starts as an empty array, so an album
// without tracks still has the key.
QJsonObject albumRecord(qint64 albumId, const QString &name, const QString &artist)
{
    return {{"albumId", albumId},
            {"name", name},
            {"largeIcon", ""},
            {"smallIcon", ""},
            {"icon", ""},
            {"artist", artist},
            {"composer", "Various"},
            {"singer", ""},
            {"player", artist},
            {"conductor", ""},
            {"format", "FLAC"},
            {"bitrate", "16bit/44.1kHz"},
            {"price", 0},
            {"discountPrice", 0},
            {"description", "Made by the test."},
            {"releaseTime", "2020-01-01"},
            {"isHiRes", false},
            {"isHot", false},
            {"isPlus", false},
            {"promotion", ""},
            {"grade", 0},
            {"categoryId", 11},
            {"subCategoryId", 111},
            {"brandId", 301},
            {"playModels",
             QJsonArray{QJsonObject{{"type", "streaming"}, {"format", "FLAC"}, {"bitrate", "16bit/44.1kHz"}}}},
            {"cdList", QJsonArray{}}};
}

} // namespace

// Spreads the tracks in order over the discs, with `n` counting through the whole album and `t`
// restarting on each disc. Ids and names follow `n`, "trackNo" follows `t`: with two discs of 3,
// the fourth track has id firstMusicId + 3, a name ending in 4 and trackNo 1.
QJsonObject LargeCatalogue::album(qint64 albumId, const QString &name, int tracks, int discs, qint64 firstMusicId)
{
    QJsonObject a = albumRecord(albumId, name, QStringLiteral("%1 Ensemble").arg(name));
    QJsonArray cds;
    // Prevents a division by zero below; 0 or fewer discs count as one.
    discs = qMax(1, discs);
    // Rounds up so that no track is left over: 10 tracks on 4 discs give (10 + 3) / 4 = 3 a disc,
    // filled as 3, 3, 3, 1.
    const int perDisc = (tracks + discs - 1) / discs;
    for (int d = 0, n = 0; d < discs; ++d) {
        QJsonArray list;
        // The check on `n` ends the last filled disc early. Discs after it are still added, but
        // empty: 5 tracks on 4 discs fill as 2, 2, 1, 0.
        for (int t = 0; t < perDisc && n < tracks; ++t, ++n)
            list.append(QJsonObject{{"musicId", firstMusicId + n},
                                    {"musicName", QStringLiteral("%1 %2").arg(name).arg(n + 1)},
                                    {"artist", QStringLiteral("%1 Ensemble").arg(name)},
                                    {"composer", "Various"},
                                    {"player", QStringLiteral("%1 Ensemble").arg(name)},
                                    {"singer", ""},
                                    {"conductor", ""},
                                    {"collection", ""},
                                    {"trackNo", t + 1},
                                    {"duration", 60},
                                    {"playModels", QJsonArray{QJsonObject{{"indexId", firstMusicId + n},
                                                                          {"format", "FLAC"},
                                                                          {"bitrate", "16bit/44.1kHz"},
                                                                          {"type", "streaming"},
                                                                          {"grade", 0},
                                                                          {"selected", true}}}}});
        // Added only once `list` is full, because the disc takes the array by value and wouldn't
        // see later additions.
        cds.append(QJsonObject{{"type", "cd"}, {"workName", QStringLiteral("CD %1").arg(d + 1)}, {"musiclist", list}});
    }
    // Replaces the empty "cdList" from albumRecord().
    a.insert("cdList", cds);
    return a;
}

// Makes only the flat records, without discs or tracks, so the size of the result depends on
// `count` alone. A count of 0 or less gives an empty array.
QJsonArray LargeCatalogue::albums(qint64 firstAlbumId, const QString &name, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(albumRecord(firstAlbumId + i, QStringLiteral("%1 %2").arg(name).arg(i + 1),
                               QStringLiteral("%1 Players").arg(name)));
    return out;
}

// A missing or differently typed "cdList" or "musiclist" reads as an empty array, so an album from
// albums() gives an empty list and not an error.
QList<qint64> LargeCatalogue::musicIds(const QJsonObject &album)
{
    QList<qint64> ids;
    for (const QJsonValue &cd : album.value("cdList").toArray())
        for (const QJsonValue &t : cd.toObject().value("musiclist").toArray())
            ids.append(t.toObject().value("musicId").toInteger());
    return ids;
}

namespace {
// `count` entries made by `entry(id, title, i)`: ids from `firstId`, titles "<name> <n>" (n from 1).
template <class Entry> QJsonArray numbered(qint64 firstId, const QString &name, int count, Entry entry)
{
    // `entry` gets the zero-based `i` besides the title, whose number is i + 1, so a rule based on
    // `i` is one behind the number shown.
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(entry(firstId + i, QStringLiteral("%1 %2").arg(name).arg(i + 1), i));
    return out;
}
} // namespace

QJsonArray LargeCatalogue::songlists(qint64 firstId, const QString &name, int count, qint64 categoryId,
                                     const QList<qint64> &musicIds)
{
    // Converted once, before the loop, since each song list holds the same tracks. The lambda can
    // capture it by reference because numbered() finishes calling it before this function returns.
    QJsonArray ids;
    for (qint64 id : musicIds)
        ids.append(id);
    return numbered(firstId, name, count, [&](qint64 id, const QString &title, int) {
        return QJsonObject{{"musiclistId", id},
                           {"title", title},
                           {"name", title},
                           {"icon", ""},
                           {"description", "Made by the test."},
                           {"categoryIds", QJsonArray{categoryId}},
                           {"isHot", false},
                           {"recommended", false},
                           {"musicIds", ids}};
    });
}

// Entries differ only in id and name; the fixed times keep the output the same from run to run.
QJsonArray LargeCatalogue::artists(qint64 firstId, const QString &name, int count)
{
    return numbered(firstId, name, count, [](qint64 id, const QString &title, int) {
        return QJsonObject{{"indexId", id},
                           {"name", title},
                           {"iconUrl", ""},
                           {"introduction", "Made by the test."},
                           {"createTime", 1600000000000LL},
                           {"updateTime", 1700000000000LL},
                           {"deleted", false}};
    });
}

QJsonArray LargeCatalogue::comments(qint64 firstId, const QString &name, int count)
{
    return numbered(firstId, name, count, [](qint64 id, const QString &title, int i) {
        QString text = title;
        // Picks i = 0, 7, 14 and so on, which are the titles numbered 1, 8 and 15. The long text
        // comes straight away, so even a short list has both row heights.
        if (i % 7 == 0)
            text += QStringLiteral("，一段长一些的评论，写到了第二行和第三行").repeated(6);
        // The like count runs from 0 to 49 and starts over, so it can't identify a comment;
        // "commentId" does.
        return QJsonObject{{"commentId", id},    {"nickName", QStringLiteral("听众%1").arg(i + 1)},
                           {"icon", ""},         {"thumbUpCount", i % 50},
                           {"isThumbUp", false}, {"title", ""},
                           {"content", text},    {"createTime", "2024-03-02 10:00:00"}};
    });
}

// The messages all point to the same song list through a fixed "contentId", so a test that opens
// one needs that id in its catalogue.
QJsonArray LargeCatalogue::messages(qint64 firstId, const QString &name, int count)
{
    return numbered(firstId, name, count, [](qint64 id, const QString &title, int) {
        return QJsonObject{{"messageId", id},
                           {"title", title},
                           {"content", ""},
                           {"time", "2026-12-12 09:00:00"},
                           {"contentType", "musiclist"},
                           {"contentId", 6000000001LL},
                           {"status", 0}};
    });
}

// Coupons differ only in id and title, so a test that needs another type, rate or end date has to
// edit the returned entries.
QJsonArray LargeCatalogue::coupons(qint64 firstId, const QString &name, int count)
{
    return numbered(firstId, name, count, [](qint64 id, const QString &title, int) {
        return QJsonObject{{"couponId", id},
                           {"createdDate", "2026-11-01"},
                           {"introduction", "Made by the test."},
                           {"discountRate", "8"},
                           {"discountRateText", "8折"},
                           {"grade", 100},
                           {"gradeName", "会员"},
                           {"title", title},
                           {"useEndDate", "2027-01-31"},
                           {"type", 1}};
    });
}
