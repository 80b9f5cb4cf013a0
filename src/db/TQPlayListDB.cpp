#include "db/TQPlayListDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

#include <QDebug>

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
    const TQTrackTable::Identity identity{musicId, indexId, url};
    if (identity.isEmpty()) {
        qWarning() << "db: a queue entry without music id, index id or url is not stored";
        return false;
    }
    bool ok = true;
    const TQTrackTable::Match match = TQTrackTable::find(db, table(), identity, &ok);
    if (!ok)
        return false;
    if (match != TQTrackTable::Match::None)
        return TQTrackTable::touch(db, table(), match, identity, now);

    const QString safeTitle = title.isNull() ? QStringLiteral("") : title;
    const QString safeArtist = artist.isNull() ? QStringLiteral("") : artist;
    if (identity.isStreamed())
        return db.executeUpdate(
            QStringLiteral("insert into %1 (musicId,indexId,title,artist,time) values(?,?,?,?,?)").arg(table()),
            {TQTrackTable::idValue(musicId), TQTrackTable::idValue(indexId), safeTitle, safeArtist, now});
    return db.executeUpdate(QStringLiteral("insert into %1 (url,title,artist,time) values(?,?,?,?)").arg(table()),
                            {url, safeTitle, safeArtist, now});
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

QList<TQLocalMusicModelPtr> TQPlayListDB::GetAllPlayLists()
{
    QList<TQLocalMusicModelPtr> list;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        // Rows are written in queue order (replacing the queue rewrites them all), so the row id is
        // the queue position; the time stamp only tells when an entry was last started.
        TQResultSet rows = db.executeQuery(QStringLiteral("select * from %1 order by id").arg(table()));
        while (rows.next()) {
            auto m = std::make_shared<TQLocalMusicModel>();
            m->url = rows.stringForColumn(QStringLiteral("url"));
            m->artist = rows.stringForColumn(QStringLiteral("artist"));
            m->title = rows.stringForColumn(QStringLiteral("title"));
            m->musicId = rows.longLongIntForColumn(QStringLiteral("musicId"));
            m->indexId = rows.longLongIntForColumn(QStringLiteral("indexId"));
            list.append(m);
        }
        if (rows.failed())
            list.clear();
    });
    return list;
}

bool TQPlayListDB::DeleteAllPlayLists()
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase(
        [&](TQDatabase &db) { result = db.executeUpdate(QStringLiteral("delete from %1").arg(table())); });
    return result;
}

bool TQPlayListDB::DeleteSinglePlayList(qint64 musicId)
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        result = db.executeUpdate(QStringLiteral("delete from %1 where musicId = ?").arg(table()), {musicId});
    });
    return result;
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
            const TQTrackTable::Identity identity = TQTrackTable::identityOf(*m);
            if (identity.isEmpty())
                continue; // nothing to find it by again; it is not stored, as with a single save
            if (!save(db, m->title, m->artist, m->musicId, m->url, m->indexId, now))
                return false;
        }
        return true;
    });
}
