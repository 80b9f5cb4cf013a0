#pragma once
// The pages the search tabs open that lie above the search area: the artist page of the local
// library and the song-list page. The window fills these in; an unset route falls back to a
// page of the search's own (artist) or to the home rows' song-list route.
#include "foundation/NSViewController.h"
#include "home/TQMusicMenuModel.h"
#include "models/TQArtistSModel.h"

#include <functional>

struct TQSearchRoutes
{
    // A page that shows `content` (the artist's albums, made by the search) for the hit.
    std::function<NSViewControllerPtr(const TQArtistSModelPtr &hit, QWidget *content)> artistPage;
    std::function<NSViewControllerPtr(const TQMusicMenuModelPtr &card)> songListPage;

    static TQSearchRoutes &shared();

    // Each pushes a new page as an overlay through the router.
    static void pushArtist(const TQArtistSModelPtr &hit);
    static void pushSongList(const TQMusicMenuModelPtr &card);
};
