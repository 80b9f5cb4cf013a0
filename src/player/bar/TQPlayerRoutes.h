#pragma once
// What the bar's options menu reaches above the player: the sidebar's song lists, the member
// window and the album page. The window layer fills these in; an empty one does nothing.
#include "foundation/NSViewController.h"
#include "models/TQSongMenuModel.h"

#include <QList>
#include <functional>

struct TQPlayerRoutes
{
    // The user's song lists as the sidebar last fetched them.
    std::function<QList<TQSongMenuModelPtr>()> menuBottomNames;
    // Makes a new member window and brings it to the front as the key window.
    std::function<void()> showMemberWindow;
    // A new album page for the album id; the controller pushes it as an overlay.
    std::function<NSViewControllerPtr(qint64 albumId)> albumDetailPage;
};
