#pragma once
// What the home rows and tiles reach above the home area: the album page, the song-list page,
// the discover page's tabs and the sidebar's song lists. The window layer fills these in; an
// unset route falls back to the player's routes where it has one, else does nothing.
#include "foundation/NSViewController.h"
#include "models/TQSongMenuModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

struct TQHomeRoutes
{
    std::function<NSViewControllerPtr(qint64 albumId)> albumDetailPage;
    std::function<NSViewControllerPtr(qint64 songMenuId)> songMenuDetailPage;
    std::function<NSViewControllerPtr(const TQStreamingRecommendListModelPtr &list)> songMenuDetailPageForList;
    std::function<QList<TQSongMenuModelPtr>()> menuBottomNames;
    std::function<void(qint64 tab)> moveToFront;

    static TQHomeRoutes &shared();

    // Each pushes a new page as an overlay through the router; nothing when no page comes.
    static void pushAlbum(qint64 albumId);
    static void pushSongMenu(qint64 songMenuId);
    static void pushSongMenu(const TQStreamingRecommendListModelPtr &list);
    static QList<TQSongMenuModelPtr> userSongMenus();
    static void showDiscoverTab(qint64 tab);
};

namespace TQHomeLink {
// The one gate for web links from service data: only http and https addresses with a host are
// opened, in the default browser. Answers whether it opened one.
bool openWebLink(const QString &link);
// What a banner or column tile of this type points to: "other" a web link, "album" the album page,
// "musiclist" (where the row honours it) the song-list page; other types nothing.
void open(const QString &type, const QString &content, qint64 contentId, bool songLists);
} // namespace TQHomeLink
