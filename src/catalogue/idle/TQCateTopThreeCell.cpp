/*
 * Keeps a collapsed flag behind a button; each press flips the flag first, so the delegate
 * receives the new state.
 */
#include "catalogue/idle/TQCateTopThreeCell.h"

#include "controls/TQButton.h"

TQCateTopThreeCell::TQCateTopThreeCell(QWidget *parent) : QWidget(parent)
{
    m_button = TQButton::buttonWithTitle(
        QStringLiteral("收起"), this, [this](TQButton *) { upDown(); }, true);
    m_button->setParent(this);
}

TQCateTopThreeCell *TQCateTopThreeCell::cellWithTableView(QWidget *table)
{
    auto *cell = new TQCateTopThreeCell(table);
    cell->setObjectName(QString::fromLatin1(kIdentity));
    // With a null table the cell has no parent and no width until someone places it.
    cell->setGeometry(0, 0, table ? table->width() : 0, 300);
    return cell;
}

void TQCateTopThreeCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centred on the bottom edge: a row of 200 by 40 puts the button at 75, 10.
    m_button->setGeometry((width() - 50) / 2, height() - 30, 50, 30);
}

void TQCateTopThreeCell::upDown()
{
    m_isHidden = !m_isHidden;
    if (m_delegate)
        m_delegate->retractCell(m_isHidden);
}
