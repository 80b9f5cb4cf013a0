#include "db/TQDBHelper.h"
#include "platform/TQLongLived.h"

#include "db/DbLog.h"
#include "db/TQDBSchema.h"
#include "foundation/TQAppConfig.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {
// Why the open file is not a usable database of ours, or empty when it is (or when that cannot
// be told now, as with a file another process holds locked).
QString damage(TQDatabase &db)
{
    // On the handle itself: the file's state is the answer here, not a failure to log.
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), "pragma quick_check", -1, &raw, nullptr);
    TQSqliteStatement check(raw);
    QStringList problems;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const int code = rc & 0xff;
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? db.lastErrorMessage() : QString();
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems.isEmpty() ? QStringLiteral("no answer to its check") : problems.first();
}

// Moves the damaged file and its -wal and -shm aside and opens a fresh one in its place. False,
// with the old file still open, when it cannot be moved.
bool replaceDamaged(TQDatabase &db, const QString &why)
{
    const QString path = db.path();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = QStringLiteral("%1.corrupt-%2").arg(path, stamp);
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.corrupt-%2-%3").arg(path, stamp).arg(n);
    if (!QFile::rename(path, aside)) {
        qCWarning(cwDb).noquote() << "db: database file" << path
                                  << "is damaged (" + why + ") and cannot be moved aside";
        return false;
    }
    // Moved while still open: closing the last connection removes a log it found by its name.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    db.close();
    if (!db.open(path)) {
        qCWarning(cwDb).noquote() << "db: database file" << path << "is damaged (" + why + "); kept as" << aside
                                  << "but no fresh one can be made:" << db.lastErrorMessage();
        return false;
    }
    qCWarning(cwDb).noquote() << "db: database file" << path << "is damaged (" + why + "); kept as" << aside
                              << "and starting a fresh one";
    return true;
}
} // namespace

namespace {
// Never released: table operations may run until the process ends.
TQDBHelper *createHelper()
{
    auto *h = new TQDBHelper();
    // The scan's last writes may still wait in their batch when the process ends, and
    // writes handed to the queue's thread for their turn (or for a lock to go).
    std::atexit([] {
        if (auto q = TQDBHelper::shared()->queue())
            q->finishPending();
    });
    return h;
}
} // namespace

TQDBHelper *TQDBHelper::make()
{
    return TQLongLived<TQDBHelper>::make(createHelper);
}

TQDBHelper *TQDBHelper::shared()
{
    return TQLongLived<TQDBHelper>::get("TQDBHelper", createHelper);
}

QString TQDBHelper::defaultDBPath()
{
    return TQAppConfig::dataPath() + QStringLiteral("/RUDid.sqlite");
}

TQDBHelper::TQDBHelper() : TQDBHelper(defaultDBPath())
{
}

TQDBHelper::TQDBHelper(const QString &dbPath)
    : m_dbPath(dbPath)
    , m_queue(std::make_shared<TQDatabaseQueue>(dbPath, &TQDBHelper::prepareDatabase))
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

void TQDBHelper::later(std::function<void()> task)
{
    if (auto q = shared()->queue())
        q->later(std::move(task));
}

bool TQDBHelper::prepareDatabase(TQDatabase &db)
{
    // One report for the whole set-up: a file that is not a database fails every step alike.
    const bool tells = db.logsErrors();
    db.setLogsErrors(false);
    const QString why = damage(db);
    if (!why.isEmpty() && !replaceDamaged(db, why)) {
        db.setLogsErrors(tells);
        return true; // the move was reported; every later use reports its own failure
    }
    TQResultSet probe = db.executeQuery(QStringLiteral("select count(*) from sqlite_master"));
    const bool usable = !probe.failed() && probe.next();
    probe.close();
    if (!usable) {
        const int code = db.lastErrorCode() & 0xff;
        const bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (tells)
            qCWarning(cwDb).noquote() << "db: database file cannot be used:" << db.lastErrorMessage()
                                      << (locked ? "(it is set up once it is free)" : "");
        db.setLogsErrors(tells);
        return !locked;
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
    db.setLogsErrors(tells);
    return true;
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
        qCWarning(cwDb).noquote() << "db: could not create" << failed.join(QStringLiteral(", ")) << ":"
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
        qCWarning(cwDb).noquote() << "db: refusing to clear unknown table" << tableName;
        return false;
    }
    return db.executeUpdate(QStringLiteral("delete from %1").arg(tableName));
}
