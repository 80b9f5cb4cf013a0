/*
 * Shows a fixed message of no results, centred over a transparent field that fills the item.
 */
#include "search/TQSearchNoneItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQSearchNoneItem::TQSearchNoneItem(QWidget *parent) : TQCollectionItem(parent)
{
    m_searchNone = new TQBaseTextField(this);
    m_searchNone->setBackgroundColor(Qt::transparent);
    m_message = TQTool::unBorderEditTextField(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(TQTool::FontSize(14));
    m_message->setTextColor(QColor(171, 171, 171));
    m_message->setStringValue(QStringLiteral("未搜索到结果"));
}

void TQSearchNoneItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_searchNone->setGeometry(rect());
    // The message has a fixed 150 by 18 box: in the popover's 338 by 150 item it starts at 94, 66.
    m_message->setGeometry((width() - 150) / 2, (height() - 18) / 2, 150, 18);
}
