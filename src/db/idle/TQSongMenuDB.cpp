/*
 * Keeps song-list names in one table, each under a row id. Saving looks the id up and then renames
 * or adds within a single transaction, while listing turns each row into a new record.
 */
#include "db/idle/TQSongMenuDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"

namespace {
const QString &table()
{
    return TQDBSchema::kSongMenuDB;
}
} // namespace

bool TQSongMenuDB::isExistsDB(TQDatabase &db, qint64 id, bool *ok)
{
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where id=?;").arg(table()), {id}, ok);
}

bool TQSongMenuDB::SaveSongMenuModel(const TQSongMenuModelPtr &model)
{
    if (!model)
        return false;
    return TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        bool ran = true;
        const bool exists = isExistsDB(db, model->songMenuId, &ran);
        // A failed lookup must not pass for a missing row, or the name would be added a second
        // time.
        if (!ran)
            return false;
        if (exists)
            return db.executeUpdate(QStringLiteral("update %1 set name=? where id = ?").arg(table()),
                                    {model->songMenuName, model->songMenuId});
        // The record's songMenuId is neither stored nor updated here: the new row gets its own id,
        // which a caller learns by reading the lists again.
        return db.executeUpdate(QStringLiteral("insert into %1 (name) values(?)").arg(table()), {model->songMenuName});
    });
}

QList<TQSongMenuModelPtr> TQSongMenuDB::GetAllSongMenus()
{
    // The query sets no order, so callers should not rely on one.
    return TQDBHelper::shared()->queue()->queryRows(QStringLiteral("select * from %1").arg(table()), {},
                                                    [](const TQResultSet &rows) {
                                                        auto m = std::make_shared<TQSongMenuModel>();
                                                        m->songMenuId = rows.longLongIntForColumn(QStringLiteral("id"));
                                                        m->songMenuName = rows.stringForColumn(QStringLiteral("name"));
                                                        return m;
                                                    });
}
