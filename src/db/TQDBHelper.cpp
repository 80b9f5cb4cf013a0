#include "db/TQDBHelper.h"

#include "db/TQDBSchema.h"
#include "foundation/TQAppConfig.h"

#include <QDebug>

#include <cstdlib>

TQDBHelper *TQDBHelper::shared()
{
    // Never released: table operations may run until the process ends.
    static TQDBHelper *helper = [] {
        auto *h = new TQDBHelper();
        // The scan's last writes may still wait in their batch when the process ends.
        // So may writes handed to the writer thread (the play queue).
        std::atexit([] {
            if (auto q = TQDBHelper::shared()->queue()) {
                q->waitForBackground();
                q->flush();
            }
        });
        return h;
    }();
    return helper;
}

QString TQDBHelper::defaultDBPath() { return TQAppConfig::containerPath() + QStringLiteral("/RUDid.sqlite"); }

TQDBHelper::TQDBHelper() : TQDBHelper(defaultDBPath()) {}

TQDBHelper::TQDBHelper(const QString &dbPath)
    : m_dbPath(dbPath), m_queue(std::make_shared<TQDatabaseQueue>(dbPath, &TQDBHelper::prepareDatabase))
{
}

std::shared_ptr<TQDatabaseQueue> TQDBHelper::queue() const
{
    std::lock_guard lock(m_queueMutex);
    return m_queue;
}

void TQDBHelper::setQueue(std::shared_ptr<TQDatabaseQueue> queue)
{
    std::lock_guard lock(m_queueMutex);
    m_queue = std::move(queue);
}

void TQDBHelper::prepareDatabase(TQDatabase &db)
{
    // One report for the whole set-up: a file that is not a database fails every step alike.
    db.setLogsErrors(false);
    TQResultSet probe = db.executeQuery(QStringLiteral("select count(*) from sqlite_master"));
    const bool usable = !probe.failed() && probe.next();
    probe.close();
    if (!usable) {
        qWarning().noquote() << "db: database file cannot be used:" << db.lastErrorMessage();
        db.setLogsErrors(true);
        return;
    }
    // Write-ahead log: a commit costs no sync of the whole file, and a process killed mid-write
    // leaves the last committed state. A read-only file keeps its own journal mode.
    TQResultSet mode = db.executeQuery(QStringLiteral("pragma journal_mode=WAL"));
    mode.next();
    mode.close();
    db.executeStatements(QStringLiteral("pragma synchronous=NORMAL"));
    // A library scan writes a cover with every file: checkpoint every 64 MiB of log instead of
    // every 4 MiB (each checkpoint syncs the file), and keep no more than 16 MiB of log after one.
    db.executeStatements(QStringLiteral("pragma wal_autocheckpoint=16384; pragma journal_size_limit=16777216"));
    createTables(db);
    db.setLogsErrors(true);
}

void TQDBHelper::createTables(TQDatabase &db)
{
    const bool logs = db.logsErrors();
    db.setLogsErrors(false);
    QStringList failed;
    for (const TQDBTable &table : TQDBSchema::tables()) {
        if (!db.executeStatements(TQDBSchema::createStatement(table))) {
            failed << table.name;
            continue;
        }
        for (const QString &column : table.indexedColumns)
            if (!db.executeStatements(TQDBSchema::createIndexStatement(table, column)))
                failed << table.name + QLatin1Char('(') + column + QLatin1Char(')');
        if (table.addedColumns.isEmpty())
            continue;
        QStringList present;
        TQResultSet info = db.executeQuery(QStringLiteral("pragma table_info(%1)").arg(table.name));
        while (info.next())
            present << info.stringForColumn(QStringLiteral("name")).toLower();
        for (const TQDBColumn &c : table.addedColumns) {
            if (present.contains(c.name.toLower()))
                continue;
            if (!db.executeStatements(
                    QStringLiteral("alter table %1 add column %2 %3").arg(table.name, c.name, c.type)))
                failed << table.name + QLatin1Char('.') + c.name;
        }
    }
    if (!failed.isEmpty())
        qWarning().noquote() << "db: could not create" << failed.join(QStringLiteral(", ")) << ":"
                             << db.lastErrorMessage();
    db.setLogsErrors(logs);
}

void TQDBHelper::createTable()
{
    if (auto q = queue())
        q->inDatabase(&TQDBHelper::createTables);
}

bool TQDBHelper::isExistDB(TQDatabase &db, const QString &sql, const QVariantList &argu, bool *ok)
{
    TQResultSet rows = db.executeQuery(sql, argu);
    const bool found = rows.next();
    if (ok)
        *ok = !rows.failed();
    rows.close();
    return found;
}

bool TQDBHelper::isExistsTable(TQDatabase &db, const QString &tableName)
{
    TQResultSet rows = db.executeQuery(
        QStringLiteral("select count(1) as 'count' from sqlite_master where type='table' and name=?"), {tableName});
    const bool found = rows.next() && rows.longLongIntForColumn(QStringLiteral("count")) != 0;
    rows.close();
    return found;
}

bool TQDBHelper::clearTableDB(TQDatabase &db, const QString &tableName)
{
    if (!TQDBSchema::isTableName(tableName)) {
        qWarning().noquote() << "db: refusing to clear unknown table" << tableName;
        return false;
    }
    return db.executeUpdate(QStringLiteral("delete from %1").arg(tableName));
}
