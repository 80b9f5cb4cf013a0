/*
 * Shows song-list hits as square tiles and opens the clicked one as a detail page. Results arrive
 * in showResults, which replaces m_items and reloads the grid; the grid's callbacks then read
 * m_items by index.
 */
#include "search/TQSearchSonglistVC.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "home/TQSongSheetItem.h"
#include "search/TQSearchResultGrid.h"
#include "songlists/TQSongMenuDetailVC.h"

TQSearchSonglistVC::TQSearchSonglistVC(const QString &searchWord)
    : TQSearchTabVC(searchWord, QStringLiteral("songlist"))
{
    // The type named here is the one showResults reads back out of the std::any.
    readsPagesAs<TQSongListSearchModel>();
    view();
}

void TQSearchSonglistVC::initUI()
{
    view()->setObjectName(QStringLiteral("TQSearchSonglistVCView"));
    m_musicSheet = new TQSearchResultGrid;
    m_musicSheet->setObjectName(QStringLiteral("musicSheet"));
    TQCollectionGrid *grid = m_musicSheet->grid();
    // Decided once, by the window's width now.
    const int side = TQWindowMetrics::isLargeWindow() ? 227 : 204;
    grid->setItemSize(QSize(side, side));
    grid->setMinimumLineSpacing(24);
    grid->setMinimumInteritemSpacing(24);
    m_musicSheet->setItems<TQSongSheetItem>(
        QLatin1String(TQSongSheetItem::kIdentity), [this] { return int(m_items.size()); },
        [this](TQSongSheetItem *tile, int i) { tile->setSearchModel(m_items.at(i)); },
        [this](int i) { openSongList(i); });
    ViewConstraints::pinEdges(m_musicSheet, view());
}

void TQSearchSonglistVC::showResults(const std::any &results)
{
    m_model = read<TQSongListSearchModel>(results);
    m_items = m_model ? m_model->content : QList<TQSongListSModelPtr>{};
    // Null hits are dropped before the reload, so the tile and click callbacks can use an entry
    // without checking it, and tile indexes match m_items.
    m_items.removeAll(nullptr);
    m_musicSheet->reloadData();
}

void TQSearchSonglistVC::openSongList(int index)
{
    // An index outside the current results is ignored. A repeated click on the selected tile is
    // already stopped in the grid's own handler.
    if (index < 0 || index >= m_items.size())
        return;
    const TQSongListSModelPtr &hit = m_items.at(index);
    // The card carries what the hit has; count and introduction are left empty.
    auto card = std::make_shared<TQMusicMenuModel>();
    card->count = 0;
    card->icon = hit->icon;
    card->name = hit->title;
    card->musiclistId = hit->indexId;
    card->isHot = hit->isHot ? 1 : 0;
    card->introduction = QStringLiteral("");
    auto page = std::make_shared<TQSongMenuDetailVC>();
    // The page receives its card before it is pushed.
    page->setMenuModel(card);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
