#pragma once
// What the song-list pages reach above their area: the discover page as the main page, with the
// sidebar's "发现音乐" marked. The window fills it in; unset, nothing happens.
#include <functional>

struct TQSongListRoutes
{
    std::function<void()> showDiscoverPage;
    static TQSongListRoutes &shared()
    {
        static TQSongListRoutes routes;
        return routes;
    }
};
