#pragma once
// Every way a page reaches a page, a window or a list of an area above its own, in one table. The
// main window fills each in once (TQMainWindowController::fillRoutes); a route left empty opens
// nothing. Callers go through the open/show functions below.
#include "foundation/NSViewController.h"
#include "models/TQArtistSModel.h"
#include "models/TQSongMenuModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <QList>
#include <functional>

class QWidget;

struct TQPageRoutes
{
    // --- Pages, each new and pushed as an overlay through the router ---
    // The album page: home tiles and rows, catalogue grids, favourites, the bar's "查看专辑".
    std::function<NSViewControllerPtr(qint64 albumId)> albumPage;
    // The page of one of the service's song lists: home tiles, a message's list.
    std::function<NSViewControllerPtr(qint64 songMenuId)> songListPage;
    std::function<NSViewControllerPtr(const TQStreamingRecommendListModelPtr &list)> songListPageForList;
    // The local library's artist page around `content` (the artist's albums, made by the search).
    std::function<NSViewControllerPtr(const TQArtistSModelPtr &hit, QWidget *content)> artistPage;

    // --- The main page and windows ---
    // The discover page on one of its tabs (home rows' "more").
    std::function<void(qint64 tab)> discoverTab;
    // The discover page, with the sidebar's "发现音乐" marked (an empty own song list's link).
    std::function<void()> discoverPage;
    // A new member window, brought to the front (the bar's "升级会员").
    std::function<void()> memberWindow;

    // --- What the sidebar holds ---
    // The user's song lists as the sidebar last fetched them ("加入歌单" menus).
    std::function<QList<TQSongMenuModelPtr>()> userSongLists;

    static TQPageRoutes &shared();

    // Each pushes the new page; nothing when the route is empty or makes none.
    static void openAlbum(qint64 albumId);
    static void openSongList(qint64 songMenuId);
    // Through songListPageForList, else by the list's id.
    static void openSongList(const TQStreamingRecommendListModelPtr &list);
    static void showDiscoverTab(qint64 tab);
    static void showDiscoverPage();
    static void showMemberWindow();
    static QList<TQSongMenuModelPtr> songLists();
};
