/*
 * Shows artist search results as a grid of tiles and opens a page with the chosen artist's albums.
 * The grid's callbacks read the stored list by index, so each change to it is followed by a
 * reload. Opening an artist builds the album view first, then finds a page to hold it.
 */
#include "search/TQSearchAritsVC.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainBaseController.h"
#include "foundation/ViewConstraints.h"
#include "search/TQSearchArtistAlbumsView.h"
#include "search/TQSearchArtistItem.h"
#include "search/TQSearchResultGrid.h"

TQSearchAritsVC::TQSearchAritsVC(const QString &searchWord) : TQSearchTabVC(searchWord, QStringLiteral("artist"))
{
    readsPagesAs<TQArtistSearchModel>();
    view();
}

void TQSearchAritsVC::initUI()
{
    view()->setObjectName(QStringLiteral("TQSearchAritsVCView"));
    m_artistsCollection = new TQSearchResultGrid;
    m_artistsCollection->setObjectName(QStringLiteral("artistsCollection"));
    TQCollectionGrid *grid = m_artistsCollection->grid();
    grid->setItemSize(QSize(121, 170));
    grid->setMinimumLineSpacing(10);
    grid->setMinimumInteritemSpacing(10);
    m_artistsCollection->setItems<TQSearchArtistItem>(
        QLatin1String(TQSearchArtistItem::kIdentity), [this] { return int(m_items.size()); },
        [this](TQSearchArtistItem *tile, int i) { tile->setArtistModel(m_items.at(i)); },
        [this](int i) { openArtist(i); });
    ViewConstraints::pinEdges(m_artistsCollection, view());
}

void TQSearchAritsVC::showResults(const std::any &results)
{
    const auto model = read<TQArtistSearchModel>(results);
    m_items = model ? model->content : QList<TQArtistSModelPtr>{};
    // Null entries are dropped before the reload, so that tile numbers and list positions agree
    // when a tile is opened.
    m_items.removeAll(nullptr);
    m_artistsCollection->reloadData();
}

void TQSearchAritsVC::openArtist(int index)
{
    if (index < 0 || index >= m_items.size() || !m_items.at(index))
        return;
    const TQArtistSModelPtr &hit = m_items.at(index);
    // The artist's albums, on the local library's artist page; without that route, on a page of
    // the search's own.
    auto *content = new TQSearchArtistAlbumsView(hit);
    NSViewControllerPtr page;
    // The route receives the finished album view and is expected to place it in the page it
    // returns.
    if (const auto &route = TQPageRoutes::shared().artistPage)
        page = route(hit, content);
    // This covers both an unset route and one that returns no page; in either case the album view
    // is pinned into a plain page here.
    if (!page) {
        page = std::make_shared<TQMainBaseController>();
        ViewConstraints::pinEdges(content, page->view());
    }
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
