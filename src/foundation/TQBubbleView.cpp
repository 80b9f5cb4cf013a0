#include "foundation/TQBubbleView.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQPopoverBackView.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/ViewConstraints.h"
#include <QEvent>

TQBubbleView::TQBubbleView(const QStringList &titles, CallBack popCallBack, QWidget *parent)
    : TQBaseView(parent)
    , m_list(titles)
    , m_callBack(std::move(popCallBack))
{
    m_table = new TQTableView;
    m_table->setDataSource(this);
    m_table->setBackgroundColor(QColor(59, 59, 59));
    // The table scrolls, so rows below the popover's height can still be reached, by the wheel:
    // callers give 32 a row for rows of 33, and a bar shown for those few pixels would take its
    // width from every row's text.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewConstraints::pinEdges(m_table, this, QMargins(0, 0, 0, -2));
    m_table->reloadData();
}

void TQBubbleView::setList(const QStringList &list)
{
    m_list = list;
    m_table->reloadData();
}

void TQBubbleView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    markRows();
}

void TQBubbleView::setIsHighLight(bool on)
{
    m_isHighLight = on;
    markRows();
}

void TQBubbleView::markRows()
{
    for (int r = 0; r < m_table->numberOfRows(); ++r) {
        if (auto *cell = qobject_cast<TQBubbleCell *>(m_table->viewAtRow(r))) {
            cell->setIsHighLight(m_isHighLight);
            cell->setIsSelected(r == m_selectedIndex);
        }
    }
}

int TQBubbleView::numberOfRows(TQTableView *)
{
    return int(m_list.size());
}

int TQBubbleView::heightOfRow(TQTableView *, int)
{
    return TQBubbleCell::kRowHeight;
}

QWidget *TQBubbleView::viewForRow(TQTableView *table, int row)
{
    TQBubbleCell *cell = TQBubbleCell::cellWithTableView(table);
    cell->title()->setStringValue(m_list.value(row));
    cell->setIsHighLight(m_isHighLight);
    cell->setIsSelected(row == m_selectedIndex);
    return cell;
}

bool TQBubbleView::shouldSelectRow(TQTableView *, int row)
{
    // Closed first, so the callback may open the next popover.
    TQPopoverManager::shared()->hidePopover();
    if (m_callBack)
        m_callBack(row, m_list.value(row));
    return true;
}

bool TQBubbleView::event(QEvent *e)
{
    const bool handled = TQBaseView::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange)
        addBackView();
    return handled;
}

void TQBubbleView::addBackView()
{
    // The popover window is the frame view; paint it whole, arrow included, under everything.
    QWidget *frame = window();
    if (!frame || frame == this || frame->windowType() != Qt::Popup)
        return;
    if (frame->findChild<TQPopoverBackView *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *back = new TQPopoverBackView(frame->rect());
    ViewConstraints::pinEdges(back, frame);
    back->lower();
}
