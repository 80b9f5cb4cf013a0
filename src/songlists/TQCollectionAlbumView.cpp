#include "songlists/TQCollectionAlbumView.h"

#include "album/TQAlbumDetailVC.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQAlbumItem.h"
#include "songlists/TQTileScrollView.h"

TQCollectionAlbumView::TQCollectionAlbumView(QWidget *parent) : TQBaseView(parent)
{
    m_scroll = new TQTileScrollView(this);
    TQCollectionGrid *grid = m_scroll->grid();
    grid->setObjectName(QStringLiteral("albumView"));
    grid->setItemSize(QSize(128, 210));
    grid->setMinimumLineSpacing(24);
    grid->setMinimumInteritemSpacing(18);
    // The selection is cleared after opening, so the same tile opens again on the way back.
    grid->setItems<TQAlbumItem>(
        QLatin1String(TQAlbumItem::kIdentity), [this] { return int(m_albums.size()); },
        [this](TQAlbumItem *tile, int i) { tile->setLastModel(m_albums.at(i)); }, [this](int i) { openAlbum(i); });
}

TQCollectionGrid *TQCollectionAlbumView::albumView() const
{
    return m_scroll->grid();
}

void TQCollectionAlbumView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_scroll->setGeometry(32, 32, qMax(0, width() - 32 - 17), qMax(0, height() - 32));
}

void TQCollectionAlbumView::setAlbums(const QList<TQLatesReleaseAlbumModelPtr> &albums)
{
    m_albums = albums;
    m_scroll->reloadData();
}

void TQCollectionAlbumView::openAlbum(int index)
{
    if (index < 0 || index >= m_albums.size() || !m_albums.at(index))
        return;
    auto page = std::make_shared<TQAlbumDetailVC>();
    page->setAlbumId(m_albums.at(index)->albumId);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
