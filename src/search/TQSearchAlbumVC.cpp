/*
 * Shows album search results as a grid of tiles and opens the page of a chosen album. Results are
 * unpacked, stored without their null entries and then read back by index through the grid's
 * callbacks. The stored list must therefore not change without a grid reload.
 */
#include "search/TQSearchAlbumVC.h"

#include "album/TQAlbumDetailVC.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/ViewConstraints.h"
#include "home/TQAlbumItem.h"
#include "search/TQSearchResultGrid.h"

TQSearchAlbumVC::TQSearchAlbumVC(const QString &searchWord) : TQSearchTabVC(searchWord, QStringLiteral("album"))
{
    readsPagesAs<TQAlbumSearchModel>();
    view();
}

void TQSearchAlbumVC::initUI()
{
    view()->setObjectName(QStringLiteral("TQSearchAlbumVCView"));
    m_album = new TQSearchResultGrid;
    m_album->setObjectName(QStringLiteral("album"));
    TQCollectionGrid *grid = m_album->grid();
    grid->setItemSize(QSize(129, 210));
    grid->setMinimumLineSpacing(24);
    grid->setMinimumInteritemSpacing(10);
    m_album->setItems<TQAlbumItem>(
        QLatin1String(TQAlbumItem::kIdentity), [this] { return int(m_newestModels.size()); },
        [this](TQAlbumItem *tile, int i) { tile->setSearchAlbumModel(m_newestModels.at(i)); },
        [this](int i) { openAlbum(i); });
    ViewConstraints::pinEdges(m_album, view());
    addFilterBar();
}

void TQSearchAlbumVC::showResults(const std::any &results)
{
    m_searchModel = read<TQAlbumSearchModel>(results);
    // Results that yield no model empty the grid, so the previous hits don't stay on show.
    setNewestModels(m_searchModel ? m_searchModel->content : QList<TQAlbumSModelPtr>{});
}

void TQSearchAlbumVC::setNewestModels(const QList<TQAlbumSModelPtr> &models)
{
    m_newestModels = models;
    // openAlbum() dereferences entries unchecked, so nulls must go before the reload. Tile numbers
    // follow the shortened list: with the second of three entries null, index 1 is the third.
    m_newestModels.removeAll(nullptr);
    m_album->reloadData();
}

void TQSearchAlbumVC::openAlbum(int index)
{
    if (index < 0 || index >= m_newestModels.size())
        return;
    auto page = std::make_shared<TQAlbumDetailVC>();
    page->setAlbumId(m_newestModels.at(index)->indexId);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
