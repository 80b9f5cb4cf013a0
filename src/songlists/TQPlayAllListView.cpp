/*
 * Lays out the band and the table and answers the table's questions, leaving the content to the
 * subclass: rowCount() gives the length, fillRow() the text of a row and playAll() the button's
 * action. The table is told to read again by whoever changes the records.
 */
#include "songlists/TQPlayAllListView.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "songlists/TQCollectionSingCell.h"

TQPlayAllListView::TQPlayAllListView(QWidget *parent, int bandTop, int tableLeft)
    : TQBaseView(parent)
    , m_bandTop(bandTop)
    , m_tableLeft(tableLeft)
{
    m_band = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_band, QColor(40, 40, 40));
    m_playAllBtn = TQButton::buttonWithTitle(
        QStringLiteral("全部播放"), this, [this](TQButton *) { playAll(); }, false, Qt::AlignCenter, Qt::white,
        TQTool::FontSize(18), true);
    m_playAllBtn->setParent(m_band);
    m_playAllBtn->setObjectName(QStringLiteral("playAll"));
    m_singleView = new TQTableView(this);
    m_singleView->setObjectName(QStringLiteral("singleView"));
    m_singleView->setBackgroundColor(QColor(40, 40, 40));
    // Before the source: the rows are asked for only once the list is given.
    m_singleView->setMakesRowsInSight(true);
    // The subclass is not built yet and rowCount() is still pure virtual, so the table must not
    // ask for rows during this call.
    m_singleView->setDataSource(this);
}

void TQPlayAllListView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width();
    m_band->setGeometry(0, m_bandTop, w, 80);
    // At 1000 wide the button starts at 888; below 112 it stays at the left edge.
    m_playAllBtn->setGeometry(qMax(0, w - 32 - 80), (80 - 30) / 2, 80, 30);
    const int top = m_bandTop + 80;
    m_singleView->setGeometry(m_tableLeft, top, qMax(0, w - m_tableLeft), qMax(0, height() - top));
}

int TQPlayAllListView::numberOfRows(TQTableView *)
{
    return rowCount();
}

int TQPlayAllListView::heightOfRow(TQTableView *, int)
{
    return TQCollectionSingCell::kRowHeight;
}

QWidget *TQPlayAllListView::viewForRow(TQTableView *table, int row)
{
    TQCollectionSingCell *cell = TQCollectionSingCell::cellWithTableView(table);
    // Both calls get the zero-based row.
    fillRow(cell, row);
    cell->setIndex(row);
    return cell;
}
