#include "db/SQLiteLibrary.h"

#include <QtGlobal>
#include <dlfcn.h>

namespace {

// The name of the library's binary interface that the header we built against belongs to.
const char *const kSoname = "libsqlite3.so.0";

const SQLiteLibrary *open()
{
    // Opened once and kept for the life of the process: connections may live until exit.
    void *const handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("SQLite: cannot open %s: %s; nothing can be stored", kSoname, dlerror());
        return nullptr;
    }
    static SQLiteLibrary lib;
    bool complete = true;
#define CW_SQLITE_RESOLVE(name)                                                        \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));             \
    if (!lib.name) {                                                                   \
        qWarning("SQLite: %s has no %s", kSoname, #name);                            \
        complete = false;                                                              \
    }
    CW_SQLITE_FUNCTIONS(CW_SQLITE_RESOLVE)
#undef CW_SQLITE_RESOLVE
    if (!complete) {
        qWarning("SQLite: nothing can be stored");
        return nullptr;
    }
    return &lib;
}

} // namespace

const SQLiteLibrary *SQLiteLibrary::load()
{
    static const SQLiteLibrary *const lib = open();
    return lib;
}
