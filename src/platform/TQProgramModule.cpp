/*
 * Loads a shared library and finds its entry function for open(), which calls it.
 */
#include "platform/TQProgramModule.h"

#include <dlfcn.h>

void *TQProgramModule::entryOf(const QByteArray &nameOrPath, const char *entry, void **handle, QString *why)
{
    *handle = dlopen(nameOrPath.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!*handle) {
        *why = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    // A missing symbol gives null with the handle set and `why` untouched; open() then calls
    // close(), which writes the reason.
    return dlsym(*handle, entry);
}

void TQProgramModule::close(void *handle, const QByteArray &nameOrPath, const QString &what, QString *why)
{
    *why = QStringLiteral("%1 has no %2").arg(QString::fromLocal8Bit(nameOrPath), what);
    dlclose(handle);
}
