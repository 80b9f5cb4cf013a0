/*
 * Answers the service addresses and the folders for data and caches. An address comes from the
 * user defaults when one is stored there, else from the build-time macro. dataPath, cachePath and
 * streamCachePath first run prepareFolders, which once per process tries to move an earlier
 * container's content, group by group, and then makes both folders. Code inside that step uses
 * dataLocation and cacheLocation, because the public paths would enter the same std::call_once
 * again.
 */
#include "foundation/TQAppConfig.h"

#include "foundation/FoundationLog.h"
#include "platform/ImageLoader.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQPrivateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
// An empty stored value counts as absent, so a blank default falls back to the built-in address.
QString overridden(const char *key, const char *builtIn)
{
    const QString value = NSUserDefaults::standardUserDefaults()->stringForKey(QString::fromLatin1(key));
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}
} // namespace

QString TQAppConfig::apiBaseURL()
{
    QString url = overridden("APIBaseURL", CW_API_BASE_URL);
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString TQAppConfig::webSiteURL()
{
    return overridden("WebSiteURL", CW_WEBSITE_URL);
}

QString TQAppConfig::shopURL()
{
    return overridden("ShopURL", CW_SHOP_URL);
}

QString TQAppConfig::bundleIdentifier()
{
    return QStringLiteral(CW_BUNDLE_IDENTIFIER);
}

namespace {
QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/" CW_BUNDLE_IDENTIFIER);
}

QString cacheLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/" CW_BUNDLE_IDENTIFIER);
}

// Copies a file, link or folder recursively. It stops at the first failure and leaves the partial
// copy for the caller to remove, as moveGroup does.
bool copyTree(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    // Tested before isDir, which follows links: a link to a folder is made again as a link, not
    // expanded into a copy of its target.
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to);
    if (!info.isDir())
        return QFile::copy(from, to);
    // Like QFile::copy, mkdir refuses a target that exists, so a copy is not merged into an older
    // folder.
    if (!QDir().mkdir(to))
        return false;
    // Hidden brings in dot names, and System brings in broken links, which the listing would
    // otherwise leave out.
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                   | QDir::System);
    for (const QString &name : names)
        if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

// A link to a folder is removed as a file, so the folder it points to keeps its content.
bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Returns 0 or the errno. QFile::rename would fall back to copying by itself, while moveGroup has
// to see EXDEV to choose its own way across file systems.
int renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

// Moves the entries `names` of `from` into `to`, all of them or none: a rename on one file
// system; across two, copies under a passing name renamed into place, then the originals go.
bool moveGroup(const QString &from, const QString &to, const QStringList &names, QString *why)
{
    QStringList present;
    for (const QString &name : names) {
        // exists() follows links and is false for a broken one, hence the second test. Names that
        // are absent are skipped, so a database without its "-wal" file still moves.
        if (!QFileInfo(from + QLatin1Char('/') + name).exists()
            && !QFileInfo(from + QLatin1Char('/') + name).isSymLink())
            continue;
        // Checked for the whole group before anything moves, since rename would silently replace
        // an existing file.
        if (QFileInfo::exists(to + QLatin1Char('/') + name)) {
            *why = to + QLatin1Char('/') + name + QStringLiteral(" is already there");
            return false;
        }
        present << name;
    }
    if (present.isEmpty())
        return true;
    if (!TQPrivateFolder::make(to)) {
        *why = QStringLiteral("cannot make ") + to;
        return false;
    }
    QStringList moved;
    int error = 0;
    for (const QString &name : std::as_const(present)) {
        error = renamed(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
        if (error)
            break;
        moved << name;
    }
    if (!error)
        return true;
    // Takes back the renames made so far: when the third name fails, the first two return to
    // `from`. The copying below then starts from there as well.
    for (const QString &name : std::as_const(moved))
        renamed(to + QLatin1Char('/') + name, from + QLatin1Char('/') + name);
    // Only EXDEV, meaning two file systems, leads on to copying; another error is reported to the
    // caller.
    if (error != EXDEV) {
        *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    const QString passing = QStringLiteral(".moving");
    for (const QString &name : std::as_const(present)) {
        if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name + passing)) {
            // Clears the passing name of each entry, since the failed copy may be partly written;
            // for those not yet begun there is simply nothing to remove.
            for (const QString &n : std::as_const(present))
                removeTree(to + QLatin1Char('/') + n + passing);
            *why = QStringLiteral("cannot copy ") + name + QStringLiteral(" to ") + to;
            return false;
        }
    }
    for (const QString &name : std::as_const(present))
        renamed(to + QLatin1Char('/') + name + passing, to + QLatin1Char('/') + name);
    for (const QString &name : std::as_const(present))
        if (!removeTree(from + QLatin1Char('/') + name))
            qCWarning(cwFoundation).noquote()
                << "TQAppConfig: copied" << name << "to" << to << "but could not remove it from" << from;
    return true;
}

// Stops at the first group that fails. Groups moved before it stay moved, and the next start finds
// them absent here and passes over them.
void moveEarlierContainer()
{
    const QString old = TQAppConfig::earlierContainerPath();
    if (!QFileInfo(old).isDir())
        return;
    const QString db = QStringLiteral("RUDid.sqlite");
    const QString images = QFileInfo(ImageLoader::diskCachePath()).fileName();
    struct Group
    {
        QString to;
        QStringList names;
    };
    // The "-wal", "-shm" and "-journal" files belong to the SQLite database and travel in its
    // group, because recent changes may exist only in them.
    const Group groups[] = {
        {dataLocation(),
         {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), db + QStringLiteral("-journal")}},
        {cacheLocation(), {QStringLiteral(".Music")}},
        {QFileInfo(ImageLoader::diskCachePath()).path(), {images}},
    };
    // The database first: when it cannot move, the rest stays beside it for the next start.
    for (const Group &group : groups) {
        QString why;
        if (!moveGroup(old, group.to, group.names, &why)) {
            qCWarning(cwFoundation).noquote() << "TQAppConfig: could not move" << group.names.first() << "from" << old
                                              << "to" << group.to << "(" + why + "); left in place";
            return;
        }
    }
    {
        // The folders the earlier build made, when nothing else is in them.
        QDir().rmdir(old);
        // Innermost first, as rmdir takes only empty folders: "Containers" can go once the
        // bundle's folder has gone, and "Library" after that.
        QDir().rmdir(QFileInfo(old).path());
        QDir().rmdir(QFileInfo(QFileInfo(old).path()).path());
        qCInfo(cwFoundation).noquote() << "TQAppConfig: moved the data of" << old << "to" << dataLocation() << "and"
                                       << cacheLocation();
    }
}
} // namespace

// Threads that arrive during the first call wait in call_once until the move has ended. Both
// folders are made even when the move failed.
void TQAppConfig::prepareFolders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        moveEarlierContainer();
        TQPrivateFolder::make(dataLocation());
        TQPrivateFolder::make(cacheLocation());
    });
}

QString TQAppConfig::dataPath()
{
    prepareFolders();
    return dataLocation();
}

QString TQAppConfig::cachePath()
{
    prepareFolders();
    return cacheLocation();
}

QString TQAppConfig::earlierContainerPath()
{
    return QDir::homePath() + QStringLiteral("/Library/Containers/" CW_BUNDLE_IDENTIFIER);
}

QString TQAppConfig::streamCachePath()
{
    return cachePath() + QStringLiteral("/.Music");
}
