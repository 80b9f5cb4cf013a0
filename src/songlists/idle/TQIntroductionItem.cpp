/*
 * Shows one wrapped text from the top left corner, with a placeholder until introduction() is
 * given another, and stretches it over the whole item on every resize.
 */
#include "songlists/idle/TQIntroductionItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQIntroductionItem::TQIntroductionItem(QWidget *parent) : TQCollectionItem(parent)
{
    m_introduction = TQTool::unBorderEditTextField(this);
    m_introduction->setStringValue(QStringLiteral("暂无简介"));
    m_introduction->setWordWrap(true);
    m_introduction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TQIntroductionItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_introduction->setGeometry(rect());
}
