/*
 * Connects home tiles and rows to pages through function slots kept in one shared object. Each
 * helper tests a slot before calling it, since calling an empty std::function throws. The album
 * page and the user's song lists fall back to the player's routes, while the song-list page has no
 * such fallback and logs a warning.
 */
#include "home/TQHomeRoutes.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "home/HomeLog.h"
#include "player/TQPlayerVC.h"

#include <QDebug>
#include "controls/web/TQWebLink.h"
#include <QUrl>

TQHomeRoutes &TQHomeRoutes::shared()
{
    // Built on the first call and kept for the life of the program, so slots filled through one
    // reference are seen by later callers.
    static TQHomeRoutes routes;
    return routes;
}

namespace {
void push(const NSViewControllerPtr &page)
{
    // A route may answer with a null page; it is dropped here so the callers need no check of
    // their own.
    if (page)
        TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
} // namespace

void TQHomeRoutes::pushAlbum(qint64 albumId)
{
    // The fallback depends on whether the slot is set, not on its result: a set slot that returns
    // no page does not lead to the player's route.
    const TQHomeRoutes &r = shared();
    if (r.albumDetailPage)
        push(r.albumDetailPage(albumId));
    else if (const auto &player = TQPlayerVC::shared()->routes(); player.albumDetailPage)
        push(player.albumDetailPage(albumId));
}

void TQHomeRoutes::pushSongMenu(qint64 songMenuId)
{
    if (shared().songMenuDetailPage)
        push(shared().songMenuDetailPage(songMenuId));
    else
        qCWarning(cwHome) << "no song-list page for" << songMenuId;
}

void TQHomeRoutes::pushSongMenu(const TQStreamingRecommendListModelPtr &list)
{
    if (!list)
        return;
    // The slot that takes the whole record is preferred; otherwise only the id is passed on to the
    // other overload.
    if (shared().songMenuDetailPageForList)
        push(shared().songMenuDetailPageForList(list));
    else
        pushSongMenu(list->musiclistId);
}

QList<TQSongMenuModelPtr> TQHomeRoutes::userSongMenus()
{
    if (shared().menuBottomNames)
        return shared().menuBottomNames();
    if (const auto &player = TQPlayerVC::shared()->routes(); player.menuBottomNames)
        return player.menuBottomNames();
    return {};
}

void TQHomeRoutes::showDiscoverTab(qint64 tab)
{
    if (shared().moveToFront)
        shared().moveToFront(tab);
}

bool TQHomeLink::openWebLink(const QString &link)
{
    return TQWebLink::open(link);
}

// With songLists false a "musiclist" tile matches no branch and does nothing.
void TQHomeLink::open(const QString &type, const QString &content, qint64 contentId, bool songLists)
{
    if (type == QLatin1String("other"))
        openWebLink(content);
    else if (type == QLatin1String("album"))
        TQHomeRoutes::pushAlbum(contentId);
    else if (songLists && type == QLatin1String("musiclist"))
        TQHomeRoutes::pushSongMenu(contentId);
}

