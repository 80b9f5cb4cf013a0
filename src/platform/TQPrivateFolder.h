#pragma once
#include <QString>

// Folders that hold the user's own data (database, caches, the instance channel): open to the
// user alone, whatever the umask.
class TQPrivateFolder
{
public:
    // Creates the folder (and its parents) when missing and closes it to group and others (0700).
    // False when it cannot be made or closed.
    static bool make(const QString &path);
};
