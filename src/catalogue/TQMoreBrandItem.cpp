/*
 * A grey tile with one centred caption that is laid out again whenever the tile changes size.
 */
#include "catalogue/TQMoreBrandItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQMoreBrandItem::TQMoreBrandItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(430, 37);
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
    m_moreBrand = TQTool::unBorderEditTextField(this);
    m_moreBrand->setStringValue(QStringLiteral("更多厂牌"));
    m_moreBrand->setTextColor(QColor(171, 171, 171));
    m_moreBrand->setFont(TQTool::FontSize(14));
    m_moreBrand->setAlignment(Qt::AlignCenter);
}

void TQMoreBrandItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    // The caption is 14 high and centred by integer division: at height 37 it starts at 11.
    m_moreBrand->setGeometry(0, (height() - 14) / 2, width(), 14);
}
