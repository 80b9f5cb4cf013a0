#pragma once
// The rows of one query. Columns are read by name, as the table classes name them.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <functional>

class TQBlobPool;

class TQResultSet
{
public:
    // An empty result: next() is false at once.
    TQResultSet() = default;
    // Borrows a prepared, bound statement; `done` runs once the rows are no longer needed
    // (it resets the statement or gives it back to its owner).
    TQResultSet(sqlite3_stmt *stmt, std::function<void()> done, QString sql);
    ~TQResultSet();

    TQResultSet(const TQResultSet &) = delete;
    TQResultSet &operator=(const TQResultSet &) = delete;
    TQResultSet(TQResultSet &&other) noexcept;
    TQResultSet &operator=(TQResultSet &&other) noexcept;

    // Steps to the next row; false at the end and on an error (see failed()).
    bool next();
    // Closes the result early; the destructor does the same.
    void close();
    // True when the query could not be run or a step failed.
    bool failed() const { return m_failed; }
    bool isValid() const { return m_stmt != nullptr; }

    bool columnIsNull(const QString &name) const;
    // NULL reads as a null QString. With a pool, equal texts read earlier are shared.
    QString stringForColumn(const QString &name, TQBlobPool *pool = nullptr) const;
    // True when stringForColumn(name) reads a text equal to `text`, nullness included; reads
    // nothing into a string of its own.
    bool columnEquals(const QString &name, const QString &text) const;
    qint64 longLongIntForColumn(const QString &name) const;
    int intForColumn(const QString &name) const;
    // NULL reads as a null QByteArray; a zero-length blob as an empty, non-null one. With a
    // pool, equal bytes read earlier are shared instead of copied again.
    QByteArray dataForColumn(const QString &name, TQBlobPool *pool = nullptr) const;

    static TQResultSet failedResult();

private:
    int columnIndex(const QString &name) const;

    sqlite3_stmt *m_stmt = nullptr;
    std::function<void()> m_done;
    QString m_sql;
    mutable QHash<QString, int> m_columns;
    bool m_failed = false;
};
