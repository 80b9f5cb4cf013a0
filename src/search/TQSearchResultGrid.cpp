/*
 * Keeps the grid as wide as the scroll area's viewport and as high as its contents, laying it out
 * again on each resize, inset change or reload.
 */
#include "search/TQSearchResultGrid.h"

#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QScrollArea>

TQSearchResultGrid::TQSearchResultGrid(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_scroll = TQTool::hiddenScrollerArea(this);
    m_grid = new TQCollectionGrid;
    m_grid->setBackgroundColor(QColor(40, 40, 40));
    // A reply may hold hundreds of hits: views only for those in sight.
    m_grid->setMakesItemsInSight(true);
    m_scroll->setWidget(m_grid);
}

void TQSearchResultGrid::setInsets(int left, int top, int right)
{
    m_left = left;
    m_top = top;
    m_right = right;
    resizeEvent(nullptr);
}

void TQSearchResultGrid::reloadData()
{
    m_grid->deselectAll();
    // Without this reset, a click on the same index in the new results would count as a repeat and
    // open nothing.
    m_selected = -1;
    layoutGrid();
}

void TQSearchResultGrid::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    m_scroll->setGeometry(m_left, m_top, qMax(0, width() - m_left - m_right), qMax(0, height() - m_top));
    layoutGrid();
}

void TQSearchResultGrid::layoutGrid()
{
    const int w = qMax(m_grid->itemSize().width(), m_scroll->viewport()->width());
    m_grid->resize(w, m_grid->height());
    m_grid->reloadData();
    // The height comes last because contentExtent is read after the reload at the new width.
    m_grid->resize(w, qMax(m_grid->contentExtent(), 1));
}
