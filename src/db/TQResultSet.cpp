/*
 * Walks the rows of a borrowed SQLite statement and reads the current row's values by column name.
 * The statement is never finalized here; closing runs the stored callback once, which returns it
 * to its owner. Values may be read only after next() has returned true. When it returns false the
 * result is closed, and reads then behave as for an unknown column: null or zero.
 */
#include "db/TQResultSet.h"

#include "db/DbLog.h"
#include "db/TQBlobPool.h"

#include <QDebug>

#include <utility>

TQResultSet::TQResultSet(sqlite3_stmt *stmt, std::function<void()> done, QString sql)
    : m_stmt(stmt)
    , m_done(std::move(done))
    , m_sql(std::move(sql))
{
}

TQResultSet::~TQResultSet()
{
    close();
}

// The source is left without statement and callback, so its destructor cannot hand the statement
// back a second time. A moved-from std::function has no guaranteed state, hence the explicit null.
TQResultSet::TQResultSet(TQResultSet &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_done(std::exchange(other.m_done, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_columns(std::move(other.m_columns))
    , m_failed(other.m_failed)
{
}

TQResultSet &TQResultSet::operator=(TQResultSet &&other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back to its owner before the members are overwritten.
        close();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_done = std::exchange(other.m_done, nullptr);
        m_sql = std::move(other.m_sql);
        m_columns = std::move(other.m_columns);
        m_failed = other.m_failed;
    }
    return *this;
}

TQResultSet TQResultSet::failedResult()
{
    // With no statement next() is false at once, as for an empty result; failed() tells the two
    // apart.
    TQResultSet r;
    r.m_failed = true;
    return r;
}

bool TQResultSet::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        // Must come before close(): the message is read through the statement, which close() gives
        // up.
        qCWarning(cwDb).noquote() << "db: reading rows failed:" << sqlite3_errmsg(sqlite3_db_handle(m_stmt)) << "in"
                                  << m_sql;
    }
    close();
    return false;
}

void TQResultSet::close()
{
    // Statement and callback are cleared before the callback runs, so a repeated close(), such as
    // the destructor's after the last row, does nothing.
    m_stmt = nullptr;
    if (m_done)
        std::exchange(m_done, nullptr)();
}

int TQResultSet::columnIndex(const QString &name) const
{
    if (!m_stmt)
        return -1;
    // Filled on the first lookup and reused for the following rows. A column "musicId" is entered
    // as "musicId" and "musicid", so a request for "MUSICID" is found by its lower-case form.
    if (m_columns.isEmpty()) {
        const int n = sqlite3_column_count(m_stmt);
        for (int i = 0; i < n; ++i) {
            const QString column = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
            m_columns.insert(column, i);
            m_columns.insert(column.toLower(), i);
        }
    }
    // Callers name columns as the table declares them; other spellings fall back to lower case.
    const auto it = m_columns.constFind(name);
    if (it != m_columns.constEnd())
        return it.value();
    return m_columns.value(name.toLower(), -1);
}

bool TQResultSet::columnIsNull(const QString &name) const
{
    const int i = columnIndex(name);
    return i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QString TQResultSet::stringForColumn(const QString &name, TQBlobPool *pool) const
{
    const int i = columnIndex(name);
    if (i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return {};
    // The text has to be fetched before the byte count: fetching may convert the value to UTF-8,
    // and the count must be that of the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    const int bytes = sqlite3_column_bytes(m_stmt, i);
    if (!text)
        return QString(QLatin1String(""));
    return pool ? pool->internText(QByteArrayView(text, bytes)) : QString::fromUtf8(text, bytes);
}

bool TQResultSet::columnEquals(const QString &name, const QString &text) const
{
    const int i = columnIndex(name);
    if (i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return text.isNull();
    // A null text equals only NULL; an empty text equals a zero-length value but not NULL.
    if (text.isNull())
        return false;
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return QAnyStringView::equal(QUtf8StringView(bytes, bytes ? sqlite3_column_bytes(m_stmt, i) : 0), text);
}

qint64 TQResultSet::longLongIntForColumn(const QString &name) const
{
    const int i = columnIndex(name);
    // SQLite reads NULL as 0 as well, so columnIsNull is needed to tell it from a stored 0.
    return i < 0 ? 0 : static_cast<qint64>(sqlite3_column_int64(m_stmt, i));
}

int TQResultSet::intForColumn(const QString &name) const
{
    const int i = columnIndex(name);
    return i < 0 ? 0 : sqlite3_column_int(m_stmt, i);
}

QByteArray TQResultSet::dataForColumn(const QString &name, TQBlobPool *pool) const
{
    const int i = columnIndex(name);
    if (i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return {};
    const void *blob = sqlite3_column_blob(m_stmt, i);
    const int bytes = sqlite3_column_bytes(m_stmt, i);
    // SQLite returns a null pointer for a zero-length blob, so the pointer says nothing about
    // NULL; the type check above has settled that.
    if (!blob || bytes <= 0)
        return QByteArray("");
    const QByteArrayView view(static_cast<const char *>(blob), bytes);
    return pool ? pool->intern(view) : view.toByteArray();
}
