/*
 * Shows a suggestion as one line of text above a faint divider, and keeps the text for the popover
 * to search when the row is clicked. Both parts are placed again on each resize.
 */
#include "search/TQSearchItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQSearchItem::TQSearchItem(QWidget *parent) : TQCollectionItem(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_searchName = TQTool::unBorderEditTextField(this);
    m_searchName->setTextColor(QColor(171, 171, 171));
    m_searchName->setFont(TQTool::FontSize(14));
    m_searchName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_searchName->setTruncatesTail(true);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
}

void TQSearchItem::setSearchText(const QString &text)
{
    m_searchText = text;
    // Suggestions are shown as they come, as plain text.
    m_searchName->setStringValue(text.isNull() ? QStringLiteral("") : text);
}

void TQSearchItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    // A margin of 19 on each side: a row 338 wide leaves 300 for the text.
    m_searchName->setGeometry(19, (height() - 20) / 2, qMax(0, width() - 38), 20);
    // In a row 42 high the line lies at 40, with one point free below it.
    m_line->setGeometry(0, height() - 2, width(), 1);
}
