/*
 * Wraps one SQLite connection: opens the file, prepares and binds statements, runs them and
 * reports failures. Updates and queries both go through prepare(), which finds a statement in the
 * cache by its exact SQL text or makes a new one. An update runs to its end at once; a query hands
 * its statement to a TQResultSet with a release function that resets it and frees the cache entry.
 * Multi-statement scripts and transaction commands bypass the cache.
 */
#include "db/TQDatabase.h"
#include "db/DbLog.h"
#include "platform/TQDescriptor.h"

#include <QDebug>
#include <QFile>
#include <QMetaType>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long one statement waits for a lock another connection holds. Writers that must not be
// lost try again after it (the database queue); a longer wait would only hold up whoever waits.
constexpr int kBusyTimeoutMs = 250;
// Nothing is evicted: once 64 texts are cached, a further one is prepared for each call and
// finalised after use.
constexpr int kMaxCachedStatements = 64;

// The database holds the user's library and history: a new file starts as 0600, so SQLite makes
// its -wal and -shm the same, and files an earlier build left open to others are closed to them.
void keepPrivate(const QByteArray &file)
{
    // O_EXCL makes this succeed only for a file that did not exist, so a valid descriptor means
    // there are no older permissions to mend.
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        TQDescriptor::close(fd);
        return;
    }
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = file + suffix;
        struct stat st
        {};
        // Only the owner's bits are kept: 0644 becomes 0600, and 0444 becomes 0400, so a read-only
        // file stays read-only.
        if (::stat(name.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(name.constData(), st.st_mode & 0700);
    }
}
} // namespace

TQDatabase::~TQDatabase()
{
    close();
}

bool TQDatabase::open(const QString &path)
{
    close();
    // Set before anything can fail, so path() names this file even when opening it does not work.
    m_path = path;
    sqlite3 *raw = nullptr;
    const QByteArray file = QFile::encodeName(path);
    keepPrivate(file);
    const int rc = sqlite3_open_v2(file.constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite can return a handle even when opening fails, and it has to be closed too, so it gets
    // an owner before rc is checked.
    TQSqliteConnection db(raw);
    if (rc != SQLITE_OK) {
        if (m_logsErrors)
            qCWarning(cwDb).noquote() << "db: cannot open" << path << ":"
                                      << (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    // For a write-protected file SQLite falls back to a read-only connection and still returns
    // SQLITE_OK, so this has to be asked separately.
    if (sqlite3_db_readonly(raw, "main") == 1 && !QFile::exists(path + QStringLiteral("-shm"))) {
        // A file we may only read: a write-ahead-log file could not set up its shared index, so
        // read it as it stands on disk.
        db.reset();
        raw = nullptr;
        // Full encoding keeps a "?" or "#" in the path from being read as URI syntax. With
        // immutable=1 SQLite does no locking and looks for no changes.
        const QByteArray uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
        if (sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr)
            != SQLITE_OK) {
            TQSqliteConnection failed(raw);
            if (m_logsErrors)
                qCWarning(cwDb).noquote() << "db: cannot open" << path << "for reading";
            return false;
        }
        db.reset(raw);
        if (m_logsErrors)
            qCWarning(cwDb).noquote() << "db:" << path << "is read-only; changes will not be saved";
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Stored last, so after any failure above the object stays closed.
    m_db = std::move(db);
    return true;
}

void TQDatabase::close()
{
    // Statements go before the connection they belong to.
    m_cache.clear();
    m_db.reset();
}

void TQDatabase::noteResult(int rc)
{
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY)
        m_metBusy = true;
}

bool TQDatabase::quietAbout(int rc) const
{
    return !m_logsErrors || (m_retriesWhenBusy && (rc & 0xff) == SQLITE_BUSY);
}

void TQDatabase::logFailure(const char *what, const QString &sql) const
{
    // The code is read back from the connection, so this must run before another call there
    // replaces it.
    if (quietAbout(lastErrorCode()))
        return;
    qCWarning(cwDb).noquote() << "db:" << what << "failed:" << lastErrorMessage() << "(" << lastErrorCode() << ") in"
                              << sql << "on" << m_path;
}

bool TQDatabase::bind(sqlite3_stmt *stmt, const QVariantList &arguments, const QString &sql)
{
    // SQLite treats an unbound parameter as NULL, so a list that is too short would otherwise
    // store nulls without an error.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != arguments.size()) {
        if (m_logsErrors)
            qCWarning(cwDb).noquote() << "db: statement takes" << expected << "values, got" << arguments.size() << "in"
                                      << sql;
        return false;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant &v = arguments.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::QString: {
            const QString s = v.toString();
            // A null string becomes NULL, while an empty one stays an empty text. SQLITE_TRANSIENT
            // makes SQLite copy the bytes, which is needed because utf8 is gone before the
            // statement runs.
            if (s.isNull()) {
                rc = sqlite3_bind_null(stmt, index);
            } else {
                const QByteArray utf8 = s.toUtf8();
                rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // Keeps null and empty apart: the first is stored as NULL, the second as a blob of
            // length zero.
            if (b.isNull())
                rc = sqlite3_bind_null(stmt, index);
            else if (b.isEmpty())
                rc = sqlite3_bind_zeroblob(stmt, index, 0);
            else
                rc = sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt, index, sqlite3_int64(v.toLongLong()));
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // SQLite integers are signed 64-bit, so larger values keep their bits but read as
            // negative: 18446744073709551615 goes in as -1.
            rc = sqlite3_bind_int64(stmt, index, sqlite3_int64(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        default: {
            // Other types are stored as their text, a QDate for instance as "2024-03-05".
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            logFailure("binding a value", sql);
            return false;
        }
    }
    return true;
}

// On success exactly one of the two outputs is set: *cached points to an entry now marked in use,
// which the caller must free, or *owned holds the statement. On failure both are empty.
sqlite3_stmt *TQDatabase::prepare(const QString &sql, const QVariantList &arguments, CachedStatement **cached,
                                  TQSqliteStatement *owned)
{
    *cached = nullptr;
    if (!m_db) {
        if (m_logsErrors)
            qCWarning(cwDb).noquote() << "db: no open database for" << sql;
        return nullptr;
    }
    sqlite3_stmt *stmt = nullptr;
    auto it = m_cache.find(sql);
    // An entry in use may belong to rows still being read, and binding it again would disturb
    // them. The same text run inside its own loop therefore gets a separate statement.
    if (it != m_cache.end() && !it.value()->inUse) {
        *cached = it.value().get();
        stmt = (*cached)->stmt.get();
    } else {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *raw = nullptr;
        const int rc = sqlite3_prepare_v2(m_db.get(), text.constData(), int(text.size()), &raw, nullptr);
        // SQLITE_OK with a null statement means the text held no SQL, such as a lone comment; that
        // counts as a failure as well.
        if (rc != SQLITE_OK || !raw) {
            sqlite3_finalize(raw);
            noteResult(rc);
            logFailure("preparing", sql);
            return nullptr;
        }
        // A text that is cached but busy must not be inserted again, as that would replace the
        // entry in use.
        if (it == m_cache.end() && m_cache.size() < kMaxCachedStatements) {
            auto entry = std::make_shared<CachedStatement>();
            entry->stmt.reset(raw);
            m_cache.insert(sql, entry);
            *cached = entry.get();
        } else {
            owned->reset(raw);
        }
        stmt = raw;
    }
    if (!bind(stmt, arguments, sql)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // A cached statement stays in the cache for the next call; inUse is not set yet, so there
        // is no mark to undo.
        owned->reset();
        *cached = nullptr;
        return nullptr;
    }
    if (*cached)
        (*cached)->inUse = true;
    return stmt;
}

bool TQDatabase::executeUpdate(const QString &sql, const QVariantList &arguments)
{
    CachedStatement *cached = nullptr;
    TQSqliteStatement owned;
    sqlite3_stmt *stmt = prepare(sql, arguments, &cached, &owned);
    if (!stmt)
        return false;
    // Any rows the statement yields are stepped over and dropped; only SQLITE_DONE means it ran to
    // its end.
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        noteResult(rc);
        logFailure("statement", sql);
    }
    // The reset ends the statement's hold on the database, and clearing frees the copied values,
    // so a large blob does not linger in the cache.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cached)
        cached->inUse = false;
    return ok;
}

TQResultSet TQDatabase::executeQuery(const QString &sql, const QVariantList &arguments)
{
    CachedStatement *cached = nullptr;
    // Shared with the release function below, so an uncached statement outlives this method.
    auto owned = std::make_shared<TQSqliteStatement>();
    sqlite3_stmt *stmt = prepare(sql, arguments, &cached, owned.get());
    if (!stmt)
        return TQResultSet::failedResult();
    // Keep the cache entry alive even if the cache is cleared while the rows are open.
    std::shared_ptr<CachedStatement> keep = cached ? m_cache.value(sql) : nullptr;
    // No step has been taken yet, so only preparing and binding can fail in this method.
    return TQResultSet(
        stmt,
        [stmt, keep, owned] {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (keep)
                keep->inUse = false;
        },
        sql);
}

bool TQDatabase::executeStatements(const QString &sql)
{
    if (!m_db) {
        if (m_logsErrors)
            qCWarning(cwDb).noquote() << "db: no open database for" << sql;
        return false;
    }
    char *error = nullptr;
    const QByteArray text = sql.toUtf8();
    // Statements that ran before the failing one keep their effect unless a surrounding
    // transaction is rolled back.
    const int rc = sqlite3_exec(m_db.get(), text.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        noteResult(rc);
        if (!quietAbout(rc))
            qCWarning(cwDb).noquote() << "db: statement failed:" << (error ? error : sqlite3_errstr(rc)) << "in" << sql
                                      << "on" << m_path;
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool TQDatabase::beginTransaction()
{
    // "immediate" takes the write lock now, so a wait for another writer happens here and not at
    // the first write halfway through.
    return executeStatements(QStringLiteral("begin immediate transaction"));
}

bool TQDatabase::commit()
{
    // When this fails as busy the transaction stays open, to be committed again or rolled back.
    return executeStatements(QStringLiteral("commit transaction"));
}

bool TQDatabase::rollback()
{
    // SQLite ends a transaction itself on some errors, such as a full disk, and a rollback would
    // then fail; having none open counts as done.
    if (!inTransaction())
        return true;
    return executeStatements(QStringLiteral("rollback transaction"));
}

bool TQDatabase::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db.get());
}

QString TQDatabase::lastErrorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QStringLiteral("not open");
}

int TQDatabase::lastErrorCode() const
{
    // With no connection the answer is SQLITE_CANTOPEN, which a caller testing for a lock does not
    // mistake for busy.
    return m_db ? sqlite3_extended_errcode(m_db.get()) : SQLITE_CANTOPEN;
}

qint64 TQDatabase::lastInsertRowId() const
{
    // Belongs to the connection, not to a statement: read it before the next insert replaces it.
    return m_db ? qint64(sqlite3_last_insert_rowid(m_db.get())) : 0;
}
