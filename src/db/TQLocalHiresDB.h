#pragma once
// The local library (table LocalHiresDB): one row per scanned file, grouped in memory into
// albums, folders and artist groups.
#include "db/TQDatabase.h"
#include "models/TQLocalAlbumModel.h"
#include "models/TQLocalMusicModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class TQLocalHiresDB
{
public:
    // Stores the record unless its url is stored already. Before storing, a missing artist or
    // album becomes "未知" and a missing track "1", in the caller's record too.
    static bool SaveLocalHiresModel(const TQLocalMusicModelPtr &model);
    // Every row; a row whose cover is null in the table takes its album's (album and artist).
    static QList<TQLocalMusicModelPtr> GetAllLocalHires();
    // Every row as GetAllLocalHires reads it but for the cover bytes, which stay null (not read):
    // what the library's views hold, which load the covers they show one by one (coverOfUrl).
    // Rows unchanged since `earlier` (an earlier read of this) give its records again.
    static QList<TQLocalMusicModelPtr> GetAllLocalHiresWithoutCovers(const QList<TQLocalMusicModelPtr> &earlier = {});
    // The cover bytes of the stored file `url` (its album's when its row holds none: null in the
    // table): empty when it has none, null when no row has the url.
    static QByteArray coverOfUrl(const QString &url);
    // One album per distinct album name, its tracks in track order.
    static QList<TQLocalAlbumModelPtr> GetAllLocalHireLocalAlbums();
    // The first row of each distinct album name.
    static QList<TQLocalMusicModelPtr> GetAllLocalHireAlbums();
    static QStringList GetAllLocalHireParents();
    // One group per initial (ascending), one record per artist in each.
    static QList<QList<TQLocalMusicModelPtr>> GetAllLocalHireArtistGroups();
    // The rows whose column (one entry: column name -> value) equals the value, in track order.
    static QList<TQLocalMusicModelPtr> GetAllLocalHiresCondition(const QVariantMap &condition);
    static bool DeleteAllLocalHires();

    // A rescan's write: inserts a new file, or brings a stored file's row up to date with the
    // record (a file whose tags were edited since). Missing artist, album and track as above.
    static bool StoreLocalHiresModel(const TQLocalMusicModelPtr &model);
    // Deletes every row whose url is not among `keep` (files gone or folders no longer listed);
    // the number of rows deleted, -1 when it failed.
    static qsizetype DeleteLocalHiresExcept(const QSet<QString> &keep);

    // The groupings above, over rows read once by the caller.
    static QList<TQLocalAlbumModelPtr> localAlbumsOf(const QList<TQLocalMusicModelPtr> &all);
    static QList<TQLocalMusicModelPtr> albumsOf(const QList<TQLocalMusicModelPtr> &all);
    static QStringList parentsOf(const QList<TQLocalMusicModelPtr> &all);
    static QList<QList<TQLocalMusicModelPtr>> artistGroupsOf(const QList<TQLocalMusicModelPtr> &all);

    static bool isExistsDB(TQDatabase &db, const QString &url);

    // Track order: the leading track number, then the text ("1", "2", "10", "10a", "B").
    static bool trackLessThan(const QString &a, const QString &b);
    static void sortByTrack(QList<TQLocalMusicModelPtr> &list);

private:
    static bool insertRow(TQDatabase &db, const TQLocalMusicModel &model);
    static QList<TQLocalMusicModelPtr> readAll(const QString &sql, const QVariantList &arguments, bool covers = true,
                                               const QList<TQLocalMusicModelPtr> &earlier = {});
};
