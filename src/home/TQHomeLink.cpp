/*
 * Picks the action for a tile by exact, case-sensitive comparison of its type: a web link uses
 * only `content`, the album and song-list pages use only `contentId`.
 */
#include "home/TQHomeLink.h"

#include "controls/TQPageRoutes.h"
#include "controls/web/TQWebLink.h"

bool TQHomeLink::openWebLink(const QString &link)
{
    return TQWebLink::open(link);
}

void TQHomeLink::open(const QString &type, const QString &content, qint64 contentId, bool songLists)
{
    if (type == QLatin1String("other"))
        openWebLink(content);
    else if (type == QLatin1String("album"))
        TQPageRoutes::openAlbum(contentId);
    else if (songLists && type == QLatin1String("musiclist"))
        TQPageRoutes::openSongList(contentId);
}
