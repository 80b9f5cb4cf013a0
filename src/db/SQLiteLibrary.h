#pragma once
// SQLite is opened on first use, by the thread that opens the database, not at program start:
// the launch's main thread then never waits for the library to load. Code calls the functions
// through `sq::`; the first call opens the library.
#include <sqlite3.h>

#include <type_traits>

// Every SQLite function the program calls.
#define CW_SQLITE_FUNCTIONS(X)            \
    X(sqlite3_bind_blob64)                \
    X(sqlite3_bind_double)                \
    X(sqlite3_bind_int64)                 \
    X(sqlite3_bind_null)                  \
    X(sqlite3_bind_parameter_count)       \
    X(sqlite3_bind_text64)                \
    X(sqlite3_bind_zeroblob)              \
    X(sqlite3_busy_timeout)               \
    X(sqlite3_clear_bindings)             \
    X(sqlite3_close_v2)                   \
    X(sqlite3_column_blob)                \
    X(sqlite3_column_bytes)               \
    X(sqlite3_column_count)               \
    X(sqlite3_column_int)                 \
    X(sqlite3_column_int64)               \
    X(sqlite3_column_name)                \
    X(sqlite3_column_text)                \
    X(sqlite3_column_type)                \
    X(sqlite3_db_handle)                  \
    X(sqlite3_db_readonly)                \
    X(sqlite3_errmsg)                     \
    X(sqlite3_errstr)                     \
    X(sqlite3_exec)                       \
    X(sqlite3_extended_errcode)           \
    X(sqlite3_extended_result_codes)      \
    X(sqlite3_finalize)                   \
    X(sqlite3_free)                       \
    X(sqlite3_get_autocommit)             \
    X(sqlite3_last_insert_rowid)          \
    X(sqlite3_open_v2)                    \
    X(sqlite3_prepare_v2)                 \
    X(sqlite3_reset)                      \
    X(sqlite3_step)

struct SQLiteLibrary {
#define CW_SQLITE_POINTER(name) decltype(&::name) name = nullptr;
    CW_SQLITE_FUNCTIONS(CW_SQLITE_POINTER)
#undef CW_SQLITE_POINTER

    // Opens the library on the first call, from any thread; null when it cannot be opened
    // (the reason is logged once).
    static const SQLiteLibrary *load();
};

namespace sq {
// Each call forwards to the opened library. Should it be missing, calls fail as SQLite reports
// failures (SQLITE_ERROR or null), so no caller can reach a null function: no database opens.
#define CW_SQLITE_FORWARD(name)                                                      \
    template<typename... A>                                                          \
    inline auto name(A... a)                                                         \
    {                                                                                \
        using R = decltype(::name(a...));                                            \
        const SQLiteLibrary *l = SQLiteLibrary::load();                              \
        if (!l) {                                                                    \
            if constexpr (std::is_pointer_v<R>)                                      \
                return R(nullptr);                                                   \
            else if constexpr (std::is_arithmetic_v<R>)                              \
                return R(SQLITE_ERROR);                                              \
            else                                                                     \
                return;                                                              \
        }                                                                            \
        return l->name(a...);                                                        \
    }
CW_SQLITE_FUNCTIONS(CW_SQLITE_FORWARD)
#undef CW_SQLITE_FORWARD
} // namespace sq
