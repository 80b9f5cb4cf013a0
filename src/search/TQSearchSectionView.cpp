#include "search/TQSearchSectionView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQSearchSectionView::TQSearchSectionView(QWidget *parent) : TQBaseView(parent)
{
    m_sectionName = TQTool::unBorderEditTextField(this);
    m_sectionName->setTextColor(QColor(171, 171, 171));
    m_sectionName->setFont(TQTool::FontSize(14));
}

void TQSearchSectionView::setIsTop(bool isTop)
{
    m_sectionName->setStringValue(isTop ? QStringLiteral("搜索热词") : QStringLiteral("搜索历史"));
}

void TQSearchSectionView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // 14 high text needs a little more room than the point size in this font.
    m_sectionName->setGeometry(32, (height() - 18) / 2, 66, 18);
}
