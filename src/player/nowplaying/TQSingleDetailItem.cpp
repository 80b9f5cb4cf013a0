/*
 * Lays out a label of fixed width and a value field that takes the rest of the row, both at full
 * row height.
 */
#include "player/nowplaying/TQSingleDetailItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQSingleDetailItem::TQSingleDetailItem(QWidget *parent) : QWidget(parent)
{
    resize(kWidth, kHeight);
    m_leftName = TQTool::unBorderEditTextField(this);
    m_rightName = TQTool::unBorderEditTextField(this);
    for (TQBaseTextField *field : {m_leftName.data(), m_rightName.data()}) {
        field->setFont(TQTool::FontSize(14));
        field->setTextColor(QColor(171, 171, 171));
    }
}

void TQSingleDetailItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fields are held weakly, so a deleted one is passed over. At 650 wide the value gets 530.
    if (m_leftName)
        m_leftName->setGeometry(0, 0, kLabelWidth, height());
    if (m_rightName)
        m_rightName->setGeometry(kLabelWidth, 0, width() - kLabelWidth, height());
}
