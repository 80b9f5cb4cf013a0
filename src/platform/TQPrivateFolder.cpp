/*
 * Makes the whole path, then closes its last folder alone; parents made on the way keep the
 * umask's mode.
 */
#include "platform/TQPrivateFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

bool TQPrivateFolder::make(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}
