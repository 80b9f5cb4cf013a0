/*
 * Remembers played tracks with the time of their last play and lists them by that time, newest
 * first. Saving works out the track's identity, chooses the cover column that suits it and hands
 * both to the shared track table code inside one transaction. Unlike in the play queue, the time
 * decides the order and the row id only settles ties.
 */
#include "db/TQRecentListDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

namespace {
const QString &table()
{
    return TQDBSchema::kRecentList;
}
} // namespace

bool TQRecentListDB::isExistsDB(TQDatabase &db, qint64 musicId, const QString &localUrl)
{
    return isExistsDB(db, musicId) || isExistsDB(db, localUrl);
}

bool TQRecentListDB::isExistsDB(TQDatabase &db, qint64 musicId)
{
    return TQTrackTable::existsByMusicId(db, table(), musicId);
}

bool TQRecentListDB::isExistsDB(TQDatabase &db, const QString &localUrl)
{
    return TQTrackTable::existsByUrl(db, table(), localUrl);
}

bool TQRecentListDB::SaveRecentPlayName(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                        const QString &icon, const QByteArray &image, qint64 albumId, qint64 indexId)
{
    const TQTrackTable::Identity identity{musicId, indexId, url};
    // A streamed track keeps its cover's address, a local file the cover itself.
    TQTrackTable::Values values{{QStringLiteral("title"), title}, {QStringLiteral("artist"), artist}};
    // Only one of the two cover arguments is used per save: `image` is ignored for a streamed
    // track and `icon` for a local file.
    if (identity.isStreamed())
        values.append({QStringLiteral("icon"), icon});
    else
        values.append({QStringLiteral("image"), image});
    values.append({QStringLiteral("albumId"), albumId});
    const QString now = TQTrackTable::currentTime();
    return TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        return TQTrackTable::save(db, table(), identity, now, values, TQTrackTable::Touch::AsNewest);
    });
}

QList<TQLocalMusicModelPtr> TQRecentListDB::GetAllRecentPlayLists()
{
    // Within one second the later insert goes first.
    using C = TQTrackTable::Column;
    // Example: two rows with the same time and the ids 7 and 8 come back as 8, then 7.
    return TQTrackTable::readAll(QStringLiteral("select * from %1 order by time desc, id desc").arg(table()), {},
                                 C::Url | C::Artist | C::Title | C::MusicId | C::IndexId | C::Icon | C::Image
                                     | C::AlbumId);
}

bool TQRecentListDB::DeleteAllRecentPlayLists()
{
    return TQDBHelper::shared()->queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}
