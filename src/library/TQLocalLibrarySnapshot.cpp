#include "library/TQLocalLibrarySnapshot.h"

#include "db/TQLocalHiresDB.h"

#include <algorithm>

TQLocalLibrarySnapshot TQLocalLibrarySnapshot::read(const QList<TQLocalMusicModelPtr> &earlier)
{
    // Without covers: the views read the ones they show as they show them.
    return of(TQLocalHiresDB::GetAllLocalHiresWithoutCovers(earlier));
}

TQLocalLibrarySnapshot TQLocalLibrarySnapshot::of(const QList<TQLocalMusicModelPtr> &rows)
{
    TQLocalLibrarySnapshot s;
    s.all = rows;
    s.albums = TQLocalHiresDB::albumsOf(rows);
    // The grouping leaves the albums in no useful order; the page shows them by name.
    std::stable_sort(s.albums.begin(), s.albums.end(),
                     [](const TQLocalMusicModelPtr &a, const TQLocalMusicModelPtr &b) {
                         return QString::localeAwareCompare(a->album, b->album) < 0;
                     });
    s.parents = TQLocalHiresDB::parentsOf(rows);
    s.artistGroups = TQLocalHiresDB::artistGroupsOf(rows);
    s.localAlbums = TQLocalHiresDB::localAlbumsOf(rows);
    std::stable_sort(s.localAlbums.begin(), s.localAlbums.end(),
                     [](const TQLocalAlbumModelPtr &a, const TQLocalAlbumModelPtr &b) {
                         return QString::localeAwareCompare(a->album, b->album) < 0;
                     });
    return s;
}
