/*
 * Stores song menus as pairs of id and name. Saving looks for the model's id and then either
 * renames that row or inserts a new one. The insert passes only the name, so the model's own id is
 * not written and the stored id is learned by reading the menus again.
 */
#include "db/TQSongMenuDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"

namespace {
const QString &table() { return TQDBSchema::kSongMenuDB; }
} // namespace

bool TQSongMenuDB::isExistsDB(TQDatabase &db, qint64 id, bool *ok)
{
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where id=?;").arg(table()), {id}, ok);
}

bool TQSongMenuDB::SaveSongMenuModel(const TQSongMenuModelPtr &model)
{
    if (!model)
        return false;
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        bool ran = true;
        const bool exists = isExistsDB(db, model->songMenuId, &ran);
        // A failed lookup writes nothing and leaves the result false; taking it for "not stored"
        // would add a second row for an existing menu.
        if (!ran)
            return;
        if (exists)
            result = db.executeUpdate(QStringLiteral("update %1 set name=? where id = ?").arg(table()),
                                      {model->songMenuName, model->songMenuId});
        else
            result = db.executeUpdate(QStringLiteral("insert into %1 (name) values(?)").arg(table()),
                                      {model->songMenuName});
    });
    return result;
}

QList<TQSongMenuModelPtr> TQSongMenuDB::GetAllSongMenus()
{
    // The query names no order, so callers should not count on one.
    return TQDBHelper::shared()->queue()->queryRows(QStringLiteral("select * from %1").arg(table()), {},
                                                    [](const TQResultSet &rows) {
                                                        auto m = std::make_shared<TQSongMenuModel>();
                                                        m->songMenuId = rows.longLongIntForColumn(QStringLiteral("id"));
                                                        m->songMenuName = rows.stringForColumn(QStringLiteral("name"));
                                                        return m;
                                                    });
}
