/*
 * Turns a request to open something into a call through the shared route table. The page openers
 * build a controller with their route and hand it to push(), which drops a null one; the show
 * functions only call their route and leave the rest to it. The table starts out with empty
 * routes, so it has to be filled before the first request.
 */
#include "controls/TQPageRoutes.h"

#include "controls/ControlsLog.h"
#include "foundation/TQInterfaceSkipManager.h"

TQPageRoutes &TQPageRoutes::shared()
{
    static TQPageRoutes routes;
    return routes;
}

namespace {
void push(const NSViewControllerPtr &page)
{
    if (page)
        TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
} // namespace

void TQPageRoutes::openAlbum(qint64 albumId)
{
    if (const auto &route = shared().albumPage)
        push(route(albumId));
}

void TQPageRoutes::openSongList(qint64 songMenuId)
{
    if (const auto &route = shared().songListPage)
        push(route(songMenuId));
    else
        qCWarning(cwControls) << "no song-list page for" << songMenuId;
}

void TQPageRoutes::openSongList(const TQStreamingRecommendListModelPtr &list)
{
    if (!list)
        return;
    // A filled list route settles it, even when it makes no page; the id is tried only when that
    // route is empty.
    if (const auto &route = shared().songListPageForList)
        push(route(list));
    else
        openSongList(list->musiclistId);
}

void TQPageRoutes::showDiscoverTab(qint64 tab)
{
    if (const auto &route = shared().discoverTab)
        route(tab);
}

void TQPageRoutes::showDiscoverPage()
{
    if (const auto &route = shared().discoverPage)
        route();
}

void TQPageRoutes::showMemberWindow()
{
    if (const auto &route = shared().memberWindow)
        route();
}

QList<TQSongMenuModelPtr> TQPageRoutes::songLists()
{
    if (const auto &route = shared().userSongLists)
        return route();
    return {};
}
