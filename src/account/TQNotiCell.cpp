/*
 * Draws one message row: title text, delete button and divider line, placed anew on each resize.
 * Cells are reused by the table, so frame, index and delegate must be set each time one is
 * obtained. A press of the button then reports the stored index to the delegate, while hovering
 * only swaps the background colour.
 */
#include "account/TQNotiCell.h"

#include "account/TQCellReuse.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

namespace {
const QColor kNotiRowColor(40, 40, 40);
const QColor kNotiRowHoverColor(100, 100, 100);
} // namespace

TQNotiCell::TQNotiCell()
{
    setObjectName(QStringLiteral("TQNotiCell"));
    ViewLayer::setBackgroundColor(this, kNotiRowColor);
    m_notiText = TQTool::unBorderEditTextField(this);
    m_notiText->setObjectName(QStringLiteral("notiText"));
    m_notiText->setFont(TQTool::FontSize(14));
    m_notiText->setTextColor(Qt::white);
    m_notiText->setWordWrap(true);
    m_notiText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString close = QStringLiteral("icn_button_titlebar_close_normal");
    m_deleteBtn = TQButton::buttonWithNormalImage(close, close, close, this, [this](TQButton *) { deleteClick(); });
    m_deleteBtn->setParent(this);
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
}

TQNotiCell *TQNotiCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQNotiCell>(table, QStringLiteral("TQNotiCell"));
}

void TQNotiCell::setFrameModel(const TQNotiFrameModelPtr &frame)
{
    const TQNotiModelPtr model = frame ? frame->notiModel() : nullptr;
    // A message without a title shows none, never a reused row's text.
    m_notiText->setStringValue(model && !model->title.isNull() ? model->title : QString(""));
}

void TQNotiCell::deleteClick()
{
    // Without a delegate the press does nothing.
    if (m_delegate)
        m_delegate->deleteNoti(m_index);
}

void TQNotiCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The 40 left free on the right holds the 20 wide button and its 20 margin. A row 430 wide
    // gives the text 390, the width at which TQNotiFrameModel measures titles.
    m_notiText->setGeometry(0, 16, qMax(0, width() - 40), height());
    m_deleteBtn->setGeometry(width() - 20 - 20, (height() - 20) / 2, 20, 20);
    // One pixel high, with one pixel of the row left below it.
    m_line->setGeometry(0, height() - 2, width(), 1);
}

void TQNotiCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    ViewLayer::setBackgroundColor(this, kNotiRowHoverColor);
}

void TQNotiCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    ViewLayer::setBackgroundColor(this, kNotiRowColor);
}
