/*
 * Lays out a title above a one-pixel separator and swaps the panel colour as the pointer enters
 * and leaves. Cells come from cellWithTableView, which prefers one the table has pooled, so the
 * caller has to set title and selection each time.
 */
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTableView.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

namespace {
const QColor kPanel(59, 59, 59);
const QColor kHover(100, 100, 100);
const QColor kGrey(171, 171, 171);
const QColor kAccent(215, 171, 114);
}

TQBubbleCell::TQBubbleCell(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    ViewLayer::setBackgroundColor(this, kPanel);

    m_title = TQTool::unBorderEditTextField(this);
    m_title->setStringValue(QStringLiteral("title"));
    m_title->setFont(TQTool::FontSize(14));
    m_title->setTextColor(kGrey);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_sepView = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_sepView, QColor(255, 255, 255, 38));
    resize(110, kRowHeight);
}

TQBubbleCell *TQBubbleCell::cellWithTableView(TQTableView *table)
{
    const QString id = QStringLiteral("TQBubbleCell");
    auto *cell = table ? qobject_cast<TQBubbleCell *>(table->makeViewWithIdentifier(id)) : nullptr;
    if (!cell) {
        cell = new TQBubbleCell;
        // The identifier is what a later makeViewWithIdentifier call looks for.
        TQTableView::setIdentifier(cell, id);
    }
    return cell;
}

// The highlight flag is read only here, so changing it later has no visible effect until the next
// call.
void TQBubbleCell::setIsSelected(bool selected)
{
    m_title->setTextColor(!selected ? kGrey : (m_isHighLight ? kAccent : QColor(Qt::white)));
}

void TQBubbleCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    ViewLayer::setBackgroundColor(this, kHover);
}

void TQBubbleCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    ViewLayer::setBackgroundColor(this, kPanel);
}

void TQBubbleCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At 110 by 33 the title gets y 9 and width 86. The separator is 86 wide too, but 63 at a
    // width of 100.
    m_title->setGeometry(12, (h - 14) / 2, qMax(0, w - 24), 14);
    // Narrow cells leave room on the right for the popover's edge.
    const int rightInset = w < 110 ? 25 : 12;
    m_sepView->setGeometry(12, h - 1, qMax(0, w - 12 - rightInset), 1);
}
