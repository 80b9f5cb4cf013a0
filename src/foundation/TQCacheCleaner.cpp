/*
 * Keeps two disk caches within byte limits by deleting the entries used longest ago. A sweep lists
 * what lies under a cache root, measures it into Entry records, sets the kept folders aside for
 * slices, and hands the rest to removeOldest. m_work is held for a whole sweep, m_mutex only while
 * the caps or the kept set are read or written, so setting them does not wait for deletions. The
 * kept set is copied as a slice sweep starts, so a folder must be in it by then to be spared.
 */
#include "foundation/TQCacheCleaner.h"
#include "foundation/FoundationLog.h"
#include "foundation/TQAppConfig.h"
#include "platform/ImageLoader.h"
#include "platform/TQLongLived.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

struct Entry
{
    QString path;
    qint64 bytes = 0;
    QDateTime used; // last played (or written)
};

// Size of a folder and the newest time a file in it was written (the played marker included).
Entry measureFolder(const QString &folder)
{
    // A folder without files ends with 0 bytes and an invalid time.
    Entry e;
    e.path = QDir::cleanPath(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        e.bytes += f.size();
        const QDateTime t = f.lastModified();
        if (!e.used.isValid() || t > e.used)
            e.used = t;
    }
    return e;
}

bool removePath(const QFileInfo &info, QStringList *failed)
{
    const QString path = info.absoluteFilePath();
    // A link to a folder is removed as a link; removeRecursively on it would work on the folder it
    // points to.
    const bool ok = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!ok) {
        qCWarning(cwFoundation) << "cache: could not remove" << path;
        if (failed)
            failed->append(path);
    }
    return ok;
}

// The root must be a folder (or missing, which counts as empty).
bool usableRoot(const QString &root, QStringList *failed)
{
    const QFileInfo info(root);
    // A link is refused as well, since the sweep would otherwise delete inside the folder it leads
    // to.
    if (info.exists() && (!info.isDir() || info.isSymLink())) {
        qCWarning(cwFoundation) << "cache: cache path is not a folder, nothing removed:" << root;
        if (failed)
            failed->append(root);
        return false;
    }
    return true;
}

// Removes entries, least recently used first, until at most `cap` bytes of `total` stay
// (cap 0: all of them).
bool removeOldest(QList<Entry> entries, qint64 total, qint64 cap, QStringList *failed)
{
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.used < b.used; });
    bool ok = true;
    for (const Entry &e : std::as_const(entries)) {
        // With total 300, cap 200 and entries of 50, 80 and 90 from the oldest, the first two go
        // (250, then 170) and the third stays. The cap > 0 test keeps a clear going once total
        // reaches 0, so that entries of zero bytes are removed too.
        if (total <= cap && cap > 0)
            break;
        // A failed entry's bytes stay in total, so the next oldest is tried in its place.
        if (removePath(QFileInfo(e.path), failed))
            total -= e.bytes;
        else
            ok = false;
    }
    return ok;
}

Entry measure(const QFileInfo &f)
{
    if (f.isDir() && !f.isSymLink())
        return measureFolder(f.absoluteFilePath());
    return Entry{f.absoluteFilePath(), f.size(), f.lastModified()};
}

constexpr QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

} // namespace

TQCacheCleaner *TQCacheCleaner::make()
{
    return TQLongLived<TQCacheCleaner>::make([] { return new TQCacheCleaner; });
}

TQCacheCleaner *TQCacheCleaner::shared()
{
    return TQLongLived<TQCacheCleaner>::get("TQCacheCleaner", [] { return new TQCacheCleaner; });
}

void TQCacheCleaner::setCaps(qint64 sliceBytes, qint64 imageBytes)
{
    QMutexLocker lock(&m_mutex);
    m_sliceCap = sliceBytes;
    m_imageCap = imageBytes;
}

qint64 TQCacheCleaner::sliceCap() const
{
    QMutexLocker lock(&m_mutex);
    return m_sliceCap;
}

void TQCacheCleaner::setKeptFolders(const QStringList &folders)
{
    // The paths are cleaned here as they are in evictSlices, so "/c/1/2/" matches the entry
    // "/c/1/2". Entries carry absolute paths, so kept folders have to be absolute too.
    QSet<QString> kept;
    for (const QString &f : folders)
        if (!f.isEmpty())
            kept.insert(QDir::cleanPath(f));
    QMutexLocker lock(&m_mutex);
    m_kept = kept;
}

QSet<QString> TQCacheCleaner::keptFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_kept;
}

void TQCacheCleaner::markPlayed(const QString &trackFolder)
{
    if (trackFolder.isEmpty() || !QDir().mkpath(trackFolder))
        return;
    // measureFolder takes the newest file time in a folder, so this one marker makes the whole
    // track recent. The time is set explicitly because emptying an already empty file need not
    // change it.
    QFile marker(trackFolder + QLatin1Char('/') + QLatin1String(kPlayedMarker));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

qint64 TQCacheCleaner::sliceCacheBytes()
{
    return measureFolder(TQAppConfig::streamCachePath()).bytes;
}

qint64 TQCacheCleaner::imageCacheBytes()
{
    return measureFolder(ImageLoader::diskCachePath()).bytes;
}

void TQCacheCleaner::cleanAtStartup()
{
    {
        // The inner scope frees m_work before trim(), whose sweeps lock it again; QMutex is not
        // recursive, so holding it here would deadlock.
        QMutexLocker work(&m_work);
        QDirIterator it(TQAppConfig::streamCachePath(), {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::remove(it.next());
    }
    trim();
}

void TQCacheCleaner::trim()
{
    // Copied out so that m_mutex is free during the sweeps: evictSlices locks it again through
    // keptFolders().
    qint64 sliceCap, imageCap;
    {
        QMutexLocker lock(&m_mutex);
        sliceCap = m_sliceCap;
        imageCap = m_imageCap;
    }
    evictSlices(sliceCap, nullptr);
    evictImages(imageCap, nullptr);
}

void TQCacheCleaner::makeRoom(qint64 bytes)
{
    // The request becomes a cap: with 900 bytes held and 200 wanted, the cap is 700. Asking for as
    // much as is held or more gives cap 0, which clears all but the kept folders.
    evictSlices(qMax<qint64>(0, sliceCacheBytes() - bytes), nullptr);
}

bool TQCacheCleaner::clearSlices(QStringList *failed)
{
    return evictSlices(0, failed);
}

bool TQCacheCleaner::clearImages(QStringList *failed)
{
    return evictImages(0, failed);
}

bool TQCacheCleaner::evictSlices(qint64 cap, QStringList *failed)
{
    QMutexLocker work(&m_work);
    const QString root = TQAppConfig::streamCachePath();
    if (!usableRoot(root, failed))
        return false;
    const QSet<QString> kept = keptFolders();
    bool ok = true;
    qint64 total = 0;
    QList<Entry> tracks;
    for (const QFileInfo &top : QDir(root).entryInfoList(kAll)) {
        if (!top.isDir() || top.isSymLink()) {
            // Nothing but track folders belongs here; such strays go only when clearing.
            if (cap == 0)
                ok = removePath(top, failed) && ok;
            continue;
        }
        for (const QFileInfo &sub : QDir(top.absoluteFilePath()).entryInfoList(kAll)) {
            const Entry e = measure(sub);
            // Kept folders count towards the total though they are not candidates. With a cap of
            // 200, 150 kept and 100 in other tracks, the total is 250 and the others are evicted.
            total += e.bytes;
            if (!kept.contains(QDir::cleanPath(e.path)))
                tracks << e;
        }
    }
    // The call stands before "&& ok" so that it still runs when removing a stray has failed.
    ok = removeOldest(tracks, total, cap, failed) && ok;
    // A music id's folder with no quality left goes too.
    for (const QFileInfo &top : QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!top.isSymLink() && QDir(top.absoluteFilePath()).isEmpty(kAll))
            QDir(root).rmdir(top.fileName());
    return ok;
}

bool TQCacheCleaner::evictImages(qint64 cap, QStringList *failed)
{
    QMutexLocker work(&m_work);
    const QString root = ImageLoader::diskCachePath();
    if (!usableRoot(root, failed))
        return false;
    QList<Entry> files;
    qint64 total = 0;
    // Each direct child of the root is one entry, a subfolder being measured and removed as a
    // whole; images have no kept set.
    for (const QFileInfo &f : QDir(root).entryInfoList(kAll)) {
        files << measure(f);
        total += files.last().bytes;
    }
    return removeOldest(files, total, cap, failed);
}
