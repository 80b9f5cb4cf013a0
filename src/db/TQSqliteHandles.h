#pragma once
// Owning handles for the SQLite C API: a connection and a prepared statement are released
// exactly once, whatever path leaves the scope.
#include <sqlite3.h>

#include <memory>

struct TQSqliteConnectionCloser
{
    void operator()(sqlite3 *db) const noexcept { sqlite3_close_v2(db); }
};

struct TQSqliteStatementFinalizer
{
    void operator()(sqlite3_stmt *stmt) const noexcept { sqlite3_finalize(stmt); }
};

using TQSqliteConnection = std::unique_ptr<sqlite3, TQSqliteConnectionCloser>;
using TQSqliteStatement = std::unique_ptr<sqlite3_stmt, TQSqliteStatementFinalizer>;
