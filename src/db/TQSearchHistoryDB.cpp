#include "db/TQSearchHistoryDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"

namespace {
const QString &table() { return TQDBSchema::kSearchHistoryDB; }
QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }
} // namespace

bool TQSearchHistoryDB::isExistsDB(TQDatabase &db, const QString &history, bool *ok)
{
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where history=?;").arg(table()),
                                 {orEmpty(history)}, ok);
}

bool TQSearchHistoryDB::SaveSearchHistory(const QString &text)
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        bool ran = true;
        if (isExistsDB(db, text, &ran) || !ran)
            return;
        result = db.executeUpdate(QStringLiteral("insert into %1 (history) values(?)").arg(table()), {orEmpty(text)});
    });
    return result;
}

QStringList TQSearchHistoryDB::GetAllSearchHistory()
{
    return TQDBHelper::shared()->queue()->queryRows(
        QStringLiteral("select * from %1 order by id desc").arg(table()), {},
        [](const TQResultSet &rows) { return rows.stringForColumn(QStringLiteral("history")); });
}

bool TQSearchHistoryDB::DeleteAllSearchHistory()
{
    return TQDBHelper::shared()->queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}

bool TQSearchHistoryDB::DeleteASearchHistory(const QString &text)
{
    bool result = false;
    TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
        if (!isExistsDB(db, text))
            return;
        result = db.executeUpdate(QStringLiteral("delete from %1 where history = ?").arg(table()), {orEmpty(text)});
    });
    return result;
}
