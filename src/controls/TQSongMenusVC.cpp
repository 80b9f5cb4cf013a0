/*
 * Shows song lists as rows of a table and reports the picked one. The controller is the table's
 * data source, so each reload reads m_list again through the row methods. A list may be set before
 * or after the view is loaded: setUI() fills the table from what is already there, and setList()
 * reloads it later.
 */
#include "controls/TQSongMenusVC.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "models/TQSongMenuModel.h"


TQSongMenusVC::TQSongMenusVC(QObject *parent) : TQViewController(parent)
{
}

void TQSongMenusVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    setUI();
    setData();
}

void TQSongMenusVC::setUI()
{
    m_bubbleView = new TQTableView(view());
    m_bubbleView->setDataSource(this);
    m_bubbleView->setBackgroundColor(QColor(59, 59, 59));
    m_bubbleView->setFrameShape(QFrame::NoFrame);
    // The table scrolls, so lists past the popover's height can still be picked.
    m_bubbleView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Left and top on the view, 200 wide, bottom 2 below the view's bottom.
    ViewConstraints::pinFrame(m_bubbleView, view(), [](const QRect &bounds) {
        return QRect(0, 0, TQSongMenusVC::kWidth, bounds.height() + 2);
    });
    m_bubbleView->reloadData();
}

void TQSongMenusVC::setList(const QList<ModelPtr> &list)
{
    m_list = list;
    if (m_bubbleView)
        m_bubbleView->reloadData();
}

int TQSongMenusVC::numberOfRows(TQTableView *)
{
    return int(m_list.size());
}

int TQSongMenusVC::heightOfRow(TQTableView *, int)
{
    return TQBubbleCell::kRowHeight;
}

QWidget *TQSongMenusVC::viewForRow(TQTableView *table, int row)
{
    TQBubbleCell *cell = TQBubbleCell::cellWithTableView(table);
    const ModelPtr &model = m_list.at(row);
    // A null entry still takes up a row, with an empty title; picking it closes the popover
    // without a callback.
    cell->title()->setStringValue(model ? model->songMenuName : QString());
    cell->setIsHighLight(false);
    cell->setIsSelected(false);
    return cell;
}

bool TQSongMenusVC::shouldSelectRow(TQTableView *, int row)
{
    // Copies first: closing the popover may release this controller.
    const CallBack callBack = m_callBack;
    // A row outside the list, such as row 3 of three lists, gives a null pick, so the callback is
    // skipped. The shared pointer keeps the picked model alive once m_list is gone.
    const ModelPtr picked = (row >= 0 && row < m_list.size()) ? m_list.at(row) : ModelPtr();
    TQPopoverManager::shared()->hidePopover();
    if (callBack && picked)
        callBack(picked);
    return true;
}
