#include "db/TQRecentListDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQTrackTable.h"

#include <QDebug>

namespace {
const QString &table() { return TQDBSchema::kRecentList; }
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

bool TQRecentListDB::SaveRecentPlayName(const QString &title, const QString &artist, qint64 musicId,
                                        const QString &url, const QString &icon, const QByteArray &image,
                                        qint64 albumId, qint64 indexId)
{
    const TQTrackTable::Identity identity{musicId, indexId, url};
    if (identity.isEmpty()) {
        qWarning() << "db: a played track without music id, index id or url is not stored";
        return false;
    }
    bool result = false;
    const QString now = TQTrackTable::currentTime();
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        bool ok = true;
        const TQTrackTable::Match match = TQTrackTable::find(db, table(), identity, &ok);
        if (!ok)
            return;
        if (match != TQTrackTable::Match::None) {
            result = TQTrackTable::touch(db, table(), match, identity, now);
        } else if (identity.isStreamed()) {
            result = db.executeUpdate(
                QStringLiteral("insert into %1 (musicId,indexId,title,artist,time,icon,albumId) values(?,?,?,?,?,?,?)")
                    .arg(table()),
                {TQTrackTable::idValue(musicId), TQTrackTable::idValue(indexId), title, artist, now, icon, albumId});
        } else {
            result = db.executeUpdate(
                QStringLiteral("insert into %1 (url,title,artist,time,image,albumId) values(?,?,?,?,?,?)").arg(table()),
                {url, title, artist, now, image, albumId});
        }
    });
    return result;
}

QList<TQLocalMusicModelPtr> TQRecentListDB::GetAllRecentPlayLists()
{
    QList<TQLocalMusicModelPtr> list;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        // Within one second the later insert goes first.
        TQResultSet rows =
            db.executeQuery(QStringLiteral("select * from %1 order by time desc, id desc").arg(table()));
        while (rows.next()) {
            auto m = std::make_shared<TQLocalMusicModel>();
            m->url = rows.stringForColumn(QStringLiteral("url"));
            m->artist = rows.stringForColumn(QStringLiteral("artist"));
            m->title = rows.stringForColumn(QStringLiteral("title"));
            m->musicId = rows.longLongIntForColumn(QStringLiteral("musicId"));
            m->indexId = rows.longLongIntForColumn(QStringLiteral("indexId"));
            m->icon = rows.stringForColumn(QStringLiteral("icon"));
            m->image = rows.dataForColumn(QStringLiteral("image"));
            m->albumId = rows.longLongIntForColumn(QStringLiteral("albumId"));
            list.append(m);
        }
        if (rows.failed())
            list.clear();
    });
    return list;
}

bool TQRecentListDB::DeleteAllRecentPlayLists()
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase(
        [&](TQDatabase &db) { result = db.executeUpdate(QStringLiteral("delete from %1").arg(table())); });
    return result;
}
