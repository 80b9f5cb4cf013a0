#pragma once
// What the account pages reach above their area: the song-list page a message points to. The
// window fills it in; unset, such a message opens nothing.
#include "foundation/NSViewController.h"

#include <functional>

struct TQAccountRoutes
{
    std::function<NSViewControllerPtr(qint64 songMenuId)> songMenuDetailPage;

    static TQAccountRoutes &shared()
    {
        static TQAccountRoutes routes;
        return routes;
    }
};
