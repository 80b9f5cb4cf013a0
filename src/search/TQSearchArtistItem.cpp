/*
 * Stacks a round placeholder over a centred name line; both are made once in the constructor and
 * placed on each resize. setArtistModel changes just the text, and callers reach the picture
 * through headImg().
 */
#include "search/TQSearchArtistItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QLabel>

TQSearchArtistItem::TQSearchArtistItem(QWidget *parent) : TQCollectionItem(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_headImg = new QLabel(this);
    // The radius is about half the 121-point square set in resizeEvent, which makes it a circle;
    // change the two together.
    m_headImg->setStyleSheet(QStringLiteral("background: rgb(59,59,59); border-radius: 60px;"));
    m_nameLb = TQTool::unBorderEditTextField(this);
    m_nameLb->setFont(TQTool::FontSize(14));
    m_nameLb->setTextColor(QColor(171, 171, 171));
    m_nameLb->setAlignment(Qt::AlignCenter);
    m_nameLb->setTruncatesTail(true);
}

void TQSearchArtistItem::setArtistModel(const TQArtistSModelPtr &model)
{
    // A null model or a null name clears the line, so an item used again does not keep the earlier
    // artist.
    m_nameLb->setStringValue(model && !model->name.isNull() ? model->name : QStringLiteral(""));
}

void TQSearchArtistItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_headImg->setGeometry(0, 0, 121, 121);
    m_nameLb->setGeometry(0, 121 + 12, width(), 20);
}
