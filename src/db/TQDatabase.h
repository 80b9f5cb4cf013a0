#pragma once
// The one open connection, as the queue hands it to its callbacks. Every value goes in as a
// bound parameter; only table and column names checked by the caller are part of the text.
#include "db/TQResultSet.h"
#include "db/TQSqliteHandles.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class TQDatabase
{
public:
    TQDatabase() = default;
    ~TQDatabase();
    TQDatabase(const TQDatabase &) = delete;
    TQDatabase &operator=(const TQDatabase &) = delete;

    // Opens (and creates when missing) the file. False when SQLite cannot open it; the
    // file itself is never removed or rewritten here. The file is made for its owner alone.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db.get(); }

    // A statement that changes rows. The values are bound to the "?" placeholders in order.
    bool executeUpdate(const QString &sql, const QVariantList &arguments = {});
    // A query; the result is empty and failed() when it could not run.
    TQResultSet executeQuery(const QString &sql, const QVariantList &arguments = {});
    // One or more statements without parameters, run in order; stops at the first failure.
    bool executeStatements(const QString &sql);

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastErrorMessage() const;
    int lastErrorCode() const;
    qint64 lastInsertRowId() const;

    // Failures are logged one line each; a caller that reports one summary line turns it off.
    void setLogsErrors(bool on) { m_logsErrors = on; }
    bool logsErrors() const { return m_logsErrors; }
    // Whether a statement since the last clearBusy() found the file locked by another connection
    // and gave up waiting for it. A caller that tries again later reports that itself, so those
    // failures are not logged while it says so.
    bool metBusy() const { return m_metBusy; }
    void clearBusy() { m_metBusy = false; }
    void setRetriesWhenBusy(bool on) { m_retriesWhenBusy = on; }

private:
    struct CachedStatement
    {
        TQSqliteStatement stmt;
        bool inUse = false;
    };

    // A prepared statement with its values bound, or null on failure.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &arguments, CachedStatement **cached,
                          TQSqliteStatement *owned);
    bool bind(sqlite3_stmt *stmt, const QVariantList &arguments, const QString &sql);
    void logFailure(const char *what, const QString &sql) const;
    // Remembers a failure that came of a lock held elsewhere.
    void noteResult(int rc);
    bool quietAbout(int rc) const;

    TQSqliteConnection m_db;
    QString m_path;
    // Prepared once per statement text: the scan saves thousands of rows with the same two.
    QHash<QString, std::shared_ptr<CachedStatement>> m_cache;
    bool m_logsErrors = true;
    bool m_metBusy = false;
    bool m_retriesWhenBusy = false;
};
