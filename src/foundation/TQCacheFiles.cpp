/*
 * Empties cache folders in two ways. removeFile checks the stream cache root and leaves the work
 * to the cache cleaner, which spares the kept folders and runs one sweep at a time.
 * removeFolderContents deletes the entries of a given folder itself, without regard to kept
 * folders or the cleaner's lock.
 */
#include "foundation/TQCacheFiles.h"

#include "foundation/FoundationLog.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQCacheCleaner.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TQCacheFiles::removeFolderContents(const QString &folder, QStringList *failed)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true; // nothing cached yet
    if (!info.isDir() || info.isSymLink()) {
        qCWarning(cwFoundation) << "TQTool: cache path is not a folder, nothing removed:" << folder;
        if (failed)
            failed->append(folder);
        return false;
    }
    // One failure turns the result false but does not stop the loop, so the remaining entries are
    // still tried.
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        bool removed = false;
        // A link to a folder must go through QFile::remove, so that the link goes and its target
        // stays.
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(path).removeRecursively();
        else
            removed = QFile::remove(path);
        if (!removed) {
            ok = false;
            qCWarning(cwFoundation) << "TQTool: could not remove" << path;
            if (failed)
                failed->append(path);
        }
    }
    return ok;
}

bool TQCacheFiles::removeFile(QStringList *failed)
{
    // The cleaner takes a missing cache as empty, which suits trimming; clearing by the user
    // needs the folder (a link is not followed, as in the cleaner).
    const QString root = TQAppConfig::streamCachePath();
    // isDir() follows links, hence the separate isSymLink() test.
    const QFileInfo info(root);
    if (!info.isDir() || info.isSymLink()) {
        qCWarning(cwFoundation).noquote() << "PathError: 需要传入的是文件夹路径，并且路径要存在！" << root;
        return false;
    }
    TQCacheCleaner::shared()->clearSlices(failed);
    return true;
}
