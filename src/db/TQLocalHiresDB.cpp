/*
 * Keeps one table of local music tracks, found by url, and derives albums, parent urls and artist
 * groups from it. Writes go through the shared TQDatabaseQueue: the single-track saves join its
 * batched transaction, while the deletes run in transactions of their own. Reads pass through
 * readAll, which fills in covers that are stored in only one row of an album. The grouping
 * functions then work on a list in memory, so a list already read can be grouped several ways
 * without touching the database. Methods that use the queue must not be called from inside one of
 * its callbacks, where they would be refused; those that take a TQDatabase are meant for that
 * place.
 */
#include "db/TQLocalHiresDB.h"

#include "db/DbLog.h"
#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
const QString &table()
{
    return TQDBSchema::kLocalHiresDB;
}
const QString kUnknown = QStringLiteral("未知");

// The number a track text starts with ("3/12", " 07", "10a"); none when it starts otherwise.
std::optional<qint64> leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // Zero digits and the number 0 are different results: "0" gives 0, while "A1" gives none,
    // which is why digits are counted apart from the value.
    qint64 n = 0;
    qsizetype digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Keeps n * 10 + 9 within qint64. Once n reaches the bound, further digits are counted but
        // no longer added, so a very long run of digits ends in a large number instead of
        // overflowing.
        if (n < (std::numeric_limits<qint64>::max() - 9) / 10)
            n = n * 10 + (c.unicode() - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return n;
}
} // namespace

// Orders by leading number, then by text: "2" comes before "10/12" because 2 < 10, though plain
// text order would reverse them. "03" and "3/12" are both 3, so the text decides and "03" comes
// first. The sort needs a consistent order, so two texts compare as neither less only when they
// are equal.
bool TQLocalHiresDB::trackLessThan(const QString &a, const QString &b)
{
    const auto na = leadingNumber(a);
    const auto nb = leadingNumber(b);
    if (na && nb && *na != *nb)
        return *na < *nb;
    if (na.has_value() != nb.has_value())
        return na.has_value(); // numbered tracks before the others
    return a < b;
}

void TQLocalHiresDB::sortByTrack(QList<TQLocalMusicModelPtr> &list)
{
    // Stable, so records with the same track text keep the order they were read in.
    std::stable_sort(list.begin(), list.end(), [](const TQLocalMusicModelPtr &x, const TQLocalMusicModelPtr &y) {
        return trackLessThan(x->track, y->track);
    });
}

bool TQLocalHiresDB::isExistsDB(TQDatabase &db, const QString &url)
{
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where url=?;").arg(table()), {url});
}

namespace {
// Changes the caller's own record, not a copy, so after a save the caller sees the same artist,
// album and track as the table holds. The other fields are stored as they come.
void completeForStorage(TQLocalMusicModel &model)
{
    if (model.artist.isEmpty())
        model.artist = kUnknown;
    if (model.album.isEmpty())
        model.album = kUnknown;
    if (model.track.isEmpty())
        model.track = QStringLiteral("1");
}
} // namespace

// The values must stay in the order of the column list, since they are bound by position. Takes
// the connection from the caller because it runs inside a queue callback.
bool TQLocalHiresDB::insertRow(TQDatabase &db, const TQLocalMusicModel &model)
{
    return db.executeUpdate(QStringLiteral("insert into %1 (url,artist,album,title,image,parentUrl,initials,bitrate "
                                           ",samplerate,track) "
                                           "values(?,?,?,?,?,?,?,?,?,?)")
                                .arg(table()),
                            {model.url, model.artist, model.album, model.title, model.image, model.parentUrl,
                             model.initials, model.bitrate, model.samplerate, model.track});
}

bool TQLocalHiresDB::SaveLocalHiresModel(const TQLocalMusicModelPtr &model)
{
    if (!model)
        return false;
    // Stays false when the queue does not run the callback, the check fails or the url is already
    // stored. True means the insert succeeded inside the batch, which is committed later.
    bool result = false;
    // The scan saves file after file: those writes share a transaction instead of one each.
    TQDBHelper::shared()->queue()->inDatabaseBatched([&](TQDatabase &db) {
        bool ran = true;
        const bool exists = TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where url=?;").arg(table()),
                                                  {model->url}, &ran);
        // An existing row is left as it is; StoreLocalHiresModel is the one that updates it. A
        // check that did not run must not pass for "no such row".
        if (!ran || exists)
            return;
        completeForStorage(*model);
        result = insertRow(db, *model);
    });
    return result;
}

namespace {
// An album's key: the sync stores its cover in one row of the album and artist.
QString albumKey(const TQLocalMusicModel &m)
{
    // The zero character keeps the two parts apart: album "ab" with artist "c" would otherwise
    // share a key with album "a" and artist "bc".
    return m.album + QChar(0) + m.artist;
}

// A row whose cover has no value (null) takes its album's: the sync stores an album's cover in
// one row. Empty bytes are a file without a cover. A table written before holds every file's
// cover in its own row, which stays as it is.
void shareAlbumCovers(QList<TQLocalMusicModelPtr> &list)
{
    // The first non-empty cover of each album wins. The covers are gathered in a pass of their own
    // because the row holding one may come after the rows that need it.
    QHash<QString, QByteArray> covers;
    for (const TQLocalMusicModelPtr &m : list) {
        if (!m->image.isEmpty() && !covers.contains(albumKey(*m)))
            covers.insert(albumKey(*m), m->image);
    }
    for (const TQLocalMusicModelPtr &m : list) {
        if (m->image.isNull()) {
            const auto it = covers.constFind(albumKey(*m));
            if (it != covers.constEnd())
                m->image = *it;
        }
    }
}
} // namespace

QList<TQLocalMusicModelPtr> TQLocalHiresDB::readAll(const QString &sql, const QVariantList &arguments, bool covers,
                                                    const QList<TQLocalMusicModelPtr> &earlier)
{
    using C = TQTrackTable::Column;
    TQTrackTable::Columns columns = C::Url | C::Artist | C::Album | C::Title | C::ParentUrl | C::Initials
                                    | C::Samplerate | C::Bitrate | C::Track;
    if (covers)
        columns |= C::Image;
    QList<TQLocalMusicModelPtr> list = TQTrackTable::readAll(sql, arguments, columns, earlier);
    if (covers)
        shareAlbumCovers(list);
    return list;
}

QList<TQLocalMusicModelPtr> TQLocalHiresDB::GetAllLocalHires()
{
    return readAll(QStringLiteral("select * from %1").arg(table()), {});
}

QList<TQLocalMusicModelPtr> TQLocalHiresDB::GetAllLocalHiresWithoutCovers(const QList<TQLocalMusicModelPtr> &earlier)
{
    // In table order, as "select *" reads them.
    return readAll(QStringLiteral(
                       "select url,artist,album,title,parentUrl,initials,bitrate,samplerate,track from %1 order by id")
                       .arg(table()),
                   {}, false, earlier);
}

// Null when no row has this url or the queue could not run the read; empty but not null when the
// row exists and no cover was found for it.
QByteArray TQLocalHiresDB::coverOfUrl(const QString &url)
{
    QByteArray cover;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        // Copied out of the row so that the inner scope can end the first result set before the
        // second query starts.
        QVariantList albumOfRow;
        {
            TQResultSet row = db.executeQuery(
                QStringLiteral("select image,album,artist from %1 where url=? limit 1").arg(table()), {url});
            if (!row.next())
                return;
            cover = row.dataForColumn(QStringLiteral("image"));
            // Only a null image leads on to the album; empty bytes already say that the file has
            // no cover.
            if (!cover.isNull())
                return;
            cover = QByteArray("");
            albumOfRow = {row.stringForColumn(QStringLiteral("album")), row.stringForColumn(QStringLiteral("artist"))};
        }
        // One row of the album holds its cover.
        TQResultSet album = db.executeQuery(
            QStringLiteral("select image from %1 where album=? and artist=? and length(image)>0 limit 1").arg(table()),
            albumOfRow);
        // The query passes over null and empty images, so a row found here has a real cover.
        // Without one, the empty value set above is returned.
        if (album.next())
            cover = album.dataForColumn(QStringLiteral("image"));
    });
    return cover;
}

namespace {
// The records by key, keys in the order of their first appearance: one pass over the rows
// instead of one pass per key.
struct Grouped
{
    QStringList keys;
    QHash<QString, QList<TQLocalMusicModelPtr>> members;
};

// Keys are compared exactly, so a difference in case makes a separate group. Each key listed has
// at least one record, which lets callers take the first one unchecked.
template <class KeyOf> Grouped groupBy(const QList<TQLocalMusicModelPtr> &all, KeyOf keyOf)
{
    Grouped g;
    for (const TQLocalMusicModelPtr &m : all) {
        const QString &key = keyOf(*m);
        auto it = g.members.find(key);
        if (it == g.members.end()) {
            g.keys.append(key);
            it = g.members.insert(key, {});
        }
        it->append(m);
    }
    return g;
}
Grouped groupByAlbum(const QList<TQLocalMusicModelPtr> &all)
{
    return groupBy(all, [](const TQLocalMusicModel &m) -> const QString & { return m.album; });
}
} // namespace

QList<TQLocalAlbumModelPtr> TQLocalHiresDB::GetAllLocalHireLocalAlbums()
{
    return localAlbumsOf(GetAllLocalHires());
}

// Groups by album name alone, unlike albumKey: tracks of different artists under one album name
// form a single album, which shows the artist and cover of its first track.
QList<TQLocalAlbumModelPtr> TQLocalHiresDB::localAlbumsOf(const QList<TQLocalMusicModelPtr> &all)
{
    const Grouped albums = groupByAlbum(all);
    QList<TQLocalAlbumModelPtr> result;
    result.reserve(albums.keys.size());
    for (const QString &key : albums.keys) {
        QList<TQLocalMusicModelPtr> tracks = albums.members.value(key);
        // Must come before the first track is picked: with tracks "2" and "1", the album's details
        // are taken from "1".
        sortByTrack(tracks);
        auto album = std::make_shared<TQLocalAlbumModel>();
        const TQLocalMusicModelPtr &first = tracks.constFirst();
        album->artist = first->artist;
        album->album = first->album;
        album->image = first->image;
        album->localMusics = tracks;
        result.append(album);
    }
    return result;
}

QList<TQLocalMusicModelPtr> TQLocalHiresDB::GetAllLocalHireAlbums()
{
    return albumsOf(GetAllLocalHires());
}

// One record for each album, the first in list order; unlike localAlbumsOf, the tracks are not
// sorted beforehand.
QList<TQLocalMusicModelPtr> TQLocalHiresDB::albumsOf(const QList<TQLocalMusicModelPtr> &all)
{
    const Grouped albums = groupByAlbum(all);
    QList<TQLocalMusicModelPtr> result;
    result.reserve(albums.keys.size());
    for (const QString &key : albums.keys)
        result.append(albums.members.value(key).constFirst());
    return result;
}

QStringList TQLocalHiresDB::GetAllLocalHireParents()
{
    return parentsOf(GetAllLocalHires());
}

// The list keeps the order of first appearance, which the set alone would lose.
QStringList TQLocalHiresDB::parentsOf(const QList<TQLocalMusicModelPtr> &all)
{
    QStringList result;
    QSet<QString> seen;
    for (const TQLocalMusicModelPtr &m : all) {
        if (!seen.contains(m->parentUrl)) {
            seen.insert(m->parentUrl);
            result.append(m->parentUrl);
        }
    }
    return result;
}

QList<QList<TQLocalMusicModelPtr>> TQLocalHiresDB::GetAllLocalHireArtistGroups()
{
    return artistGroupsOf(GetAllLocalHires());
}

// One group for each initial, in sorted order, with one record for each artist. Records (B, X),
// (A, Y), (B, X) give two groups: Y's record, then X's first record.
QList<QList<TQLocalMusicModelPtr>> TQLocalHiresDB::artistGroupsOf(const QList<TQLocalMusicModelPtr> &all)
{
    const Grouped byInitial = groupBy(all, [](const TQLocalMusicModel &m) -> const QString & { return m.initials; });
    QStringList initials = byInitial.keys;
    std::sort(initials.begin(), initials.end());
    QList<QList<TQLocalMusicModelPtr>> groups;
    groups.reserve(initials.size());
    for (const QString &initial : initials) {
        QList<TQLocalMusicModelPtr> group;
        // Begun anew for each initial, so an artist stored under two initials appears in both
        // groups.
        QSet<QString> artists;
        for (const TQLocalMusicModelPtr &m : byInitial.members.value(initial)) {
            if (artists.contains(m->artist))
                continue;
            artists.insert(m->artist);
            group.append(m);
        }
        groups.append(group);
    }
    return groups;
}

QList<TQLocalMusicModelPtr> TQLocalHiresDB::GetAllLocalHiresCondition(const QVariantMap &condition)
{
    if (condition.size() != 1)
        return {};
    const QString column = condition.firstKey();
    // A column name cannot be bound like a value and goes into the SQL text itself, so it has to
    // be a known column of the table first.
    if (!TQDBSchema::isColumnName(table(), column)) {
        qCWarning(cwDb).noquote() << "db: no column" << column << "in" << table();
        return {};
    }
    QList<TQLocalMusicModelPtr> list = readAll(QStringLiteral("select * from %1 where %2=?").arg(table(), column),
                                               {condition.first()});
    sortByTrack(list);
    return list;
}

// An open batch of scan writes is committed before this transaction begins, so its rows are
// deleted too.
bool TQLocalHiresDB::DeleteAllLocalHires()
{
    return TQDBHelper::shared()->queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}

bool TQLocalHiresDB::StoreLocalHiresModel(const TQLocalMusicModelPtr &model)
{
    if (!model || model->url.isEmpty())
        return false;
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabaseBatched([&](TQDatabase &db) {
        bool ran = true;
        const bool exists = TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where url=?;").arg(table()),
                                                  {model->url}, &ran);
        if (!ran)
            return;
        completeForStorage(*model);
        if (exists) {
            // Overwrites every column that insertRow fills except url, the image included; url
            // comes last because it fills the where clause.
            result = db.executeUpdate(
                QStringLiteral("update %1 set artist=?,album=?,title=?,image=?,parentUrl=?,initials=?,bitrate=?,"
                               "samplerate=?,track=? where url=?")
                    .arg(table()),
                {model->artist, model->album, model->title, model->image, model->parentUrl, model->initials,
                 model->bitrate, model->samplerate, model->track, model->url});
            return;
        }
        result = insertRow(db, *model);
    });
    return result;
}

// Removes the rows whose url is not in `keep`; an empty set therefore clears the table. A failed
// read or delete gives -1.
qsizetype TQLocalHiresDB::DeleteLocalHiresExcept(const QSet<QString> &keep)
{
    qsizetype deleted = -1;
    TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        // Local to the callback, since inTransaction may run it again after meeting a lock; each
        // run must start with an empty list.
        QStringList gone;
        TQResultSet rows = db.executeQuery(QStringLiteral("select url from %1").arg(table()), {});
        while (rows.next()) {
            const QString url = rows.stringForColumn(QStringLiteral("url"));
            if (!keep.contains(url))
                gone.append(url);
        }
        // The loop also ends when reading fails, so the list may be incomplete; returning false
        // rolls back before anything is deleted.
        if (rows.failed())
            return false;
        // Deletes only after the reading is over, so the table does not change under the open
        // query. One failed delete undoes the earlier ones.
        for (const QString &url : gone)
            if (!db.executeUpdate(QStringLiteral("delete from %1 where url=?").arg(table()), {url}))
                return false;
        deleted = gone.size();
        return true;
    });
    return deleted;
}
