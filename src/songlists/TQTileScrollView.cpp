/*
 * Keeps a grid as wide as the visible area and as tall as its tiles. Each resize of the area runs
 * reloadData, which builds the grid for the new width before its height is known.
 */
#include "songlists/TQTileScrollView.h"

#include "foundation/ViewLayer.h"

TQTileScrollView::TQTileScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    ViewLayer::setBackgroundColor(viewport(), QColor(40, 40, 40));
    m_grid = new TQCollectionGrid;
    m_grid->setBackgroundColor(QColor(40, 40, 40));
    // Favourites run to hundreds of tiles: views only for those in sight.
    m_grid->setMakesItemsInSight(true);
    setWidget(m_grid);
}

void TQTileScrollView::reloadData()
{
    const int w = viewport()->width();
    // The old height stays for now; contentExtent is read only after the reload, and at least 1
    // pixel is kept when there are no items.
    m_grid->resize(w, m_grid->height());
    m_grid->reloadData();
    m_grid->resize(w, qMax(m_grid->contentExtent(), 1));
}

void TQTileScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    reloadData();
}
