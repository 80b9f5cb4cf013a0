#include "songlists/TQCollectionSongMenuView.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQSongSheetItem.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQTileScrollView.h"

TQCollectionSongMenuView::TQCollectionSongMenuView(QWidget *parent) : TQBaseView(parent)
{
    m_scroll = new TQTileScrollView(this);
    TQCollectionGrid *grid = m_scroll->grid();
    grid->setObjectName(QStringLiteral("musicSheet"));
    const int side = TQWindowMetrics::isLargeWindow() ? 227 : 204;
    grid->setItemSize(QSize(side, side));
    grid->setMinimumLineSpacing(24);
    grid->setItems<TQSongSheetItem>(
        QLatin1String(TQSongSheetItem::kIdentity), [this] { return int(m_songMenus.size()); },
        [this](TQSongSheetItem *tile, int i) { tile->setMusicModel(m_songMenus.at(i)); },
        [this](int i) { openSongMenu(i); });
}

TQCollectionGrid *TQCollectionSongMenuView::musicSheet() const
{
    return m_scroll->grid();
}

void TQCollectionSongMenuView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_scroll->setGeometry(32, 32, qMax(0, width() - 32 - 17), qMax(0, height() - 32));
}

void TQCollectionSongMenuView::setSongMenus(const QList<TQMusicMenuModelPtr> &songMenus)
{
    m_songMenus = songMenus;
    m_scroll->reloadData();
}

void TQCollectionSongMenuView::openSongMenu(int index)
{
    if (index < 0 || index >= m_songMenus.size() || !m_songMenus.at(index))
        return;
    auto page = std::make_shared<TQSongMenuDetailVC>();
    page->setMenuModel(m_songMenus.at(index));
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
