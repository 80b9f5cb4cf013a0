/*
 * Opens artist and song-list pages through hooks held in one shared instance, with a fallback
 * where a hook is unset.
 */
#include "search/TQSearchRoutes.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainBaseController.h"
#include "foundation/ViewConstraints.h"
#include "home/TQHomeRoutes.h"
#include "search/TQSearchArtistAlbumsView.h"

TQSearchRoutes &TQSearchRoutes::shared()
{
    static TQSearchRoutes routes;
    return routes;
}

void TQSearchRoutes::pushArtist(const TQArtistSModelPtr &hit)
{
    if (!hit)
        return;
    auto *content = new TQSearchArtistAlbumsView(hit);
    NSViewControllerPtr page;
    if (shared().artistPage)
        page = shared().artistPage(hit, content);
    // Reached with no page both when the hook is unset and when it returned null; either way the
    // content gets a plain page.
    if (!page) {
        page = std::make_shared<TQMainBaseController>();
        ViewConstraints::pinEdges(content, page->view());
    }
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQSearchRoutes::pushSongList(const TQMusicMenuModelPtr &card)
{
    if (!card)
        return;
    // Unlike the artist route, a hook that is set but returns null pushes nothing.
    if (shared().songListPage) {
        if (NSViewControllerPtr page = shared().songListPage(card))
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
        return;
    }
    TQHomeRoutes::pushSongMenu(card->musiclistId);
}
