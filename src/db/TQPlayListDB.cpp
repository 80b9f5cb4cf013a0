/*
 * Stores the play queue as rows of one table, with row ids giving the queue order and time stamps
 * kept apart from it. The plain calls wait for their result, while those ending in Later hand a
 * lambda to the database queue and return at once. Both kinds go through the same private helpers
 * (save, touch, replaceAll), which take a database already opened for them. Saving or touching a
 * single track leaves the other entries' places alone; replaceAll clears the table and writes the
 * rows again in list order.
 */
#include "db/TQPlayListDB.h"

#include "db/DbLog.h"
#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

#include <QDebug>
#include <QSet>


namespace {
const QString &table()
{
    return TQDBSchema::kPlayListDB;
}
std::shared_ptr<TQDatabaseQueue> queue()
{
    return TQDBHelper::shared()->queue();
}
} // namespace

bool TQPlayListDB::isExistsDB(TQDatabase &db, qint64 musicId, const QString &localUrl)
{
    // Either key is enough; the url is looked up only when the music id finds no row.
    return isExistsDB(db, musicId) || isExistsDB(db, localUrl);
}

bool TQPlayListDB::isExistsDB(TQDatabase &db, qint64 musicId)
{
    return TQTrackTable::existsByMusicId(db, table(), musicId);
}

bool TQPlayListDB::isExistsDB(TQDatabase &db, const QString &localUrl)
{
    return TQTrackTable::existsByUrl(db, table(), localUrl);
}

bool TQPlayListDB::save(TQDatabase &db, const QString &title, const QString &artist, qint64 musicId, const QString &url,
                        qint64 indexId, const QString &now)
{
    // Qt tells a null string from an empty one, and a null would not pass as text. Missing names
    // are therefore stored as empty text, as replaceAll does too.
    const QString safeTitle = title.isNull() ? QStringLiteral("") : title;
    const QString safeArtist = artist.isNull() ? QStringLiteral("") : artist;
    return TQTrackTable::save(db, table(), {musicId, indexId, url}, now,
                              {{QStringLiteral("title"), safeTitle}, {QStringLiteral("artist"), safeArtist}});
}

bool TQPlayListDB::SavePlayName(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                qint64 indexId)
{
    const QString now = TQTrackTable::currentTime();
    return queue()->inTransaction([&](TQDatabase &db) { return save(db, title, artist, musicId, url, indexId, now); });
}

void TQPlayListDB::SavePlayNameLater(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                     qint64 indexId)
{
    // The time is taken now, not when the writer gets to the job, so a backlog does not shift the
    // stamp. The lambda copies its arguments because it runs after this call has returned and the
    // references may be gone.
    const QString now = TQTrackTable::currentTime();
    queue()->inBackground([title, artist, musicId, url, indexId,
                           now](TQDatabase &db) { return save(db, title, artist, musicId, url, indexId, now); },
                          table());
}

bool TQPlayListDB::touch(TQDatabase &db, const TQTrackTable::Identity &identity, const QString &now)
{
    // A failed search and a search without a hit both give false, and neither adds a row. The
    // match says which key found the row, and the update goes by that same key.
    bool ok = false;
    const TQTrackTable::Match match = TQTrackTable::find(db, table(), identity, &ok);
    return ok && match != TQTrackTable::Match::None && TQTrackTable::touch(db, table(), match, identity, now);
}

bool TQPlayListDB::TouchPlayList(const TQLocalMusicModel &entry)
{
    const TQTrackTable::Identity identity = TQTrackTable::identityOf(entry);
    if (identity.isEmpty())
        return false;
    const QString now = TQTrackTable::currentTime();
    return queue()->inTransaction([&](TQDatabase &db) { return touch(db, identity, now); });
}

void TQPlayListDB::TouchPlayListLater(const TQLocalMusicModel &entry)
{
    // The identity is worked out here so that the job holds its own copy and `entry` need not
    // outlive the call. An entry with nothing to find it by queues no job.
    const TQTrackTable::Identity identity = TQTrackTable::identityOf(entry);
    if (identity.isEmpty())
        return;
    const QString now = TQTrackTable::currentTime();
    queue()->inBackground([identity, now](TQDatabase &db) { return touch(db, identity, now); }, table());
}

QList<TQLocalMusicModelPtr> TQPlayListDB::GetAllPlayLists(TQDatabaseQueue::ReadOutcome *outcome)
{
    // Rows are written in queue order (replacing the queue rewrites them all), so the row id is
    // the queue position; the time stamp only tells when an entry was last started.
    using C = TQTrackTable::Column;
    // The flags leave out the icon, image and album id, which the recent list does ask for.
    return TQTrackTable::readAll(QStringLiteral("select * from %1 order by id").arg(table()), {},
                                 C::Url | C::Artist | C::Title | C::MusicId | C::IndexId, {}, outcome);
}

void TQPlayListDB::GetAllPlayListsLater(
    QObject *context, std::function<void(TQDatabaseQueue::ReadOutcome, const QList<TQLocalMusicModelPtr> &)> done)
{
    using Read = std::pair<TQDatabaseQueue::ReadOutcome, QList<TQLocalMusicModelPtr>>;
    queue()->answer(
        context,
        [] {
            // The outcome starts as Failed so that a read which never reports back cannot pass for
            // an empty queue. It travels in a pair with the entries because the answer carries a
            // single value.
            Read r{TQDatabaseQueue::ReadOutcome::Failed, {}};
            r.second = GetAllPlayLists(&r.first);
            return r;
        },
        [done = std::move(done)](const Read &r) { done(r.first, r.second); });
}

bool TQPlayListDB::DeleteAllPlayLists()
{
    return queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}

bool TQPlayListDB::DeleteSinglePlayList(qint64 musicId)
{
    return queue()->executeUpdate(QStringLiteral("delete from %1 where musicId = ?").arg(table()), {musicId});
}

bool TQPlayListDB::DeleteSinglePlayList(const TQLocalMusicModel &entry)
{
    const TQTrackTable::Identity identity = TQTrackTable::identityOf(entry);
    return queue()->inTransaction([&](TQDatabase &db) { return TQTrackTable::remove(db, table(), identity); });
}

// Drops null entries and keeps the order of the rest, which becomes the queue order once the rows
// are inserted one after another.
QList<TQPlayListDB::Row> TQPlayListDB::rowsOf(const QList<TQLocalMusicModelPtr> &entries)
{
    QList<Row> rows;
    rows.reserve(entries.size());
    for (const TQLocalMusicModelPtr &m : entries)
        if (m)
            rows.append({m->title, m->artist, m->musicId, m->indexId, m->url});
    return rows;
}

// Empties the table, then inserts the rows, leaving out repeats; the first failed statement ends
// it with false. A skipped entry's ids are not remembered: given (music id 5, index id 0), (5, 9)
// and (7, 9), the second is dropped for its music id 5, so index id 9 is still unknown and the
// third is stored.
bool TQPlayListDB::replaceAll(TQDatabase &db, const QList<Row> &rows, const QString &now)
{
    if (!db.executeUpdate(QStringLiteral("delete from %1").arg(table())))
        return false;
    // The table starts empty, so what a row would be found by is known here: an entry already
    // written is not written again (its time is this same `now`), without a search per row.
    QSet<qint64> musicIds;
    QSet<qint64> indexIds;
    QSet<QString> urls;
    for (const Row &r : rows) {
        const TQTrackTable::Identity identity{r.musicId, r.indexId, r.url};
        if (identity.isEmpty())
            continue; // nothing to find it by again; it is not stored, as with a single save
        // Zero and empty mean "no such key" and must not count as a match: two local files both
        // have music id 0 and index id 0 but are different entries when their urls differ.
        if ((r.musicId != 0 && musicIds.contains(r.musicId)) || (r.indexId != 0 && indexIds.contains(r.indexId))
            || (!r.url.isEmpty() && urls.contains(r.url)))
            continue;
        if (!TQTrackTable::insert(db, table(), identity, now,
                                  {{QStringLiteral("title"), r.title.isNull() ? QStringLiteral("") : r.title},
                                   {QStringLiteral("artist"), r.artist.isNull() ? QStringLiteral("") : r.artist}}))
            return false;
        // A streamed row holds its ids, a local one its url.
        if (identity.isStreamed()) {
            // The url of a streamed entry is not remembered, so a later local entry with the same
            // url still gets its own row.
            if (r.musicId != 0)
                musicIds.insert(r.musicId);
            if (r.indexId != 0)
                indexIds.insert(r.indexId);
        } else {
            urls.insert(r.url);
        }
    }
    return true;
}

bool TQPlayListDB::ReplaceAllPlayLists(const QList<TQLocalMusicModelPtr> &entries)
{
    const QString now = TQTrackTable::currentTime();
    const QList<Row> rows = rowsOf(entries);
    return queue()->inTransaction([&](TQDatabase &db) { return replaceAll(db, rows, now); });
}

void TQPlayListDB::ReplaceAllPlayListsLater(const QList<TQLocalMusicModelPtr> &entries)
{
    const QString now = TQTrackTable::currentTime();
    // The list is shared, not copied: the writer reads the entries' identities and names, which
    // no one changes once a record is queued.
    // One transaction: a crash leaves the old queue or the new one.
    queue()->inBackground(
        [entries, now](TQDatabase &db) {
            // The rows are built here, on the writer's side, so the caller spends no time on them.
            // Nobody waits for the result either, which is why a failure is logged.
            if (replaceAll(db, rowsOf(entries), now))
                return true;
            qCWarning(cwDb) << "db: the play queue could not be stored";
            return false;
        },
        table(), true);
}
