#pragma once
// Emptying the stream cache, as the settings page's "clear the cache" asks.
#include <QString>
#include <QStringList>

class TQCacheFiles
{
public:
    // Empties the stream cache folder (the folder itself stays) but for the tracks in use,
    // through the cache cleaner. False, with nothing removed and a "PathError" in the log, when
    // the folder is missing or is no folder. Entries that cannot be removed are skipped: they go
    // to `failed` and to the log, and the result is still true.
    static bool removeFile(QStringList *failed = nullptr);
    static bool removeFolderContents(const QString &folder, QStringList *failed = nullptr);
};
