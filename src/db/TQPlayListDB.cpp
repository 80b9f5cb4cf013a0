#include "db/TQPlayListDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

namespace {
const QString &table() { return TQDBSchema::kPlayListDB; }
} // namespace

bool TQPlayListDB::isExistsDB(TQDatabase &db, qint64 musicId, const QString &localUrl)
{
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

bool TQPlayListDB::save(TQDatabase &db, const QString &title, const QString &artist, qint64 musicId,
                        const QString &url, qint64 indexId, const QString &now)
{
    const QString safeTitle = title.isNull() ? QStringLiteral("") : title;
    const QString safeArtist = artist.isNull() ? QStringLiteral("") : artist;
    return TQTrackTable::save(db, table(), {musicId, indexId, url}, now,
                              {{QStringLiteral("title"), safeTitle}, {QStringLiteral("artist"), safeArtist}});
}

bool TQPlayListDB::SavePlayName(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                qint64 indexId)
{
    bool result = false;
    const QString now = TQTrackTable::currentTime();
    TQDBHelper::shared()->queue()->inDatabase(
        [&](TQDatabase &db) { result = save(db, title, artist, musicId, url, indexId, now); });
    return result;
}

bool TQPlayListDB::TouchPlayList(const TQLocalMusicModel &entry)
{
    const TQTrackTable::Identity identity = TQTrackTable::identityOf(entry);
    if (identity.isEmpty())
        return false;
    bool result = false;
    const QString now = TQTrackTable::currentTime();
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        bool ok = false;
        const TQTrackTable::Match match = TQTrackTable::find(db, table(), identity, &ok);
        result = ok && match != TQTrackTable::Match::None && TQTrackTable::touch(db, table(), match, identity, now);
    });
    return result;
}

QList<TQLocalMusicModelPtr> TQPlayListDB::GetAllPlayLists()
{
    // Rows are written in queue order (replacing the queue rewrites them all), so the row id is
    // the queue position; the time stamp only tells when an entry was last started.
    using C = TQTrackTable::Column;
    return TQTrackTable::readAll(QStringLiteral("select * from %1 order by id").arg(table()), {},
                                 C::Url | C::Artist | C::Title | C::MusicId | C::IndexId);
}

bool TQPlayListDB::DeleteAllPlayLists()
{
    return TQDBHelper::shared()->queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}

bool TQPlayListDB::DeleteSinglePlayList(qint64 musicId)
{
    return TQDBHelper::shared()->queue()->executeUpdate(
        QStringLiteral("delete from %1 where musicId = ?").arg(table()), {musicId});
}

bool TQPlayListDB::DeleteSinglePlayList(const TQLocalMusicModel &entry)
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase(
        [&](TQDatabase &db) { result = TQTrackTable::remove(db, table(), TQTrackTable::identityOf(entry)); });
    return result;
}

bool TQPlayListDB::ReplaceAllPlayLists(const QList<TQLocalMusicModelPtr> &entries)
{
    const QString now = TQTrackTable::currentTime();
    return TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        if (!db.executeUpdate(QStringLiteral("delete from %1").arg(table())))
            return false;
        for (const TQLocalMusicModelPtr &m : entries) {
            if (!m)
                continue;
            if (TQTrackTable::identityOf(*m).isEmpty())
                continue; // nothing to find it by again; it is not stored, as with a single save
            if (!save(db, m->title, m->artist, m->musicId, m->url, m->indexId, now))
                return false;
        }
        return true;
    });
}
