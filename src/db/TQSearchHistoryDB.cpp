/*
 * Keeps the searched texts, one row each, and reads them back with the highest id first. Saving
 * and deleting look the text up and then write within one transaction. Lookups and writes both
 * pass the text through orEmpty, because in SQL a comparison with NULL matches nothing and a null
 * text could not be found again.
 */
#include "db/TQSearchHistoryDB.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"

namespace {
const QString &table()
{
    return TQDBSchema::kSearchHistoryDB;
}
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

bool TQSearchHistoryDB::isExistsDB(TQDatabase &db, const QString &history, bool *ok)
{
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where history=?;").arg(table()),
                                 {orEmpty(history)}, ok);
}

bool TQSearchHistoryDB::SaveSearchHistory(const QString &text)
{
    return TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        bool ran = true;
        // False means either that the text is stored already or that the lookup failed; inserting
        // after a failed lookup could store it twice.
        if (isExistsDB(db, text, &ran) || !ran)
            return false;
        return db.executeUpdate(QStringLiteral("insert into %1 (history) values(?)").arg(table()), {orEmpty(text)});
    });
}

QStringList TQSearchHistoryDB::GetAllSearchHistory()
{
    return TQDBHelper::shared()->queue()->queryRows(QStringLiteral("select * from %1 order by id desc").arg(table()),
                                                    {}, [](const TQResultSet &rows) {
                                                        return rows.stringForColumn(QStringLiteral("history"));
                                                    });
}

void TQSearchHistoryDB::GetAllSearchHistoryLater(QObject *context, quint64 *latest,
                                                 std::function<void(const QStringList &)> shown)
{
    // Each call takes the next number. If reads 1 and 2 are both under way, answer 1 finds the
    // counter at 2 and is dropped. The counter is read again when the answer arrives, so it must
    // live as long as `context`.
    const quint64 mine = ++*latest;
    TQDBHelper::answer(context, &GetAllSearchHistory, [latest, mine, shown](const QStringList &history) {
        if (mine == *latest)
            shown(history);
    });
}

bool TQSearchHistoryDB::DeleteAllSearchHistory()
{
    return TQDBHelper::shared()->queue()->executeUpdate(QStringLiteral("delete from %1").arg(table()));
}

bool TQSearchHistoryDB::DeleteASearchHistory(const QString &text)
{
    return TQDBHelper::shared()->queue()->inTransaction([&](TQDatabase &db) {
        return isExistsDB(db, text)
               && db.executeUpdate(QStringLiteral("delete from %1 where history = ?").arg(table()), {orEmpty(text)});
    });
}
