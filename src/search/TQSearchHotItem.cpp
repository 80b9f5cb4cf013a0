/*
 * Draws a rounded, bordered tag and lays a centred keyword over it. The model is kept beside the
 * text so that the popover can read the keyword back on a click.
 */
#include "search/TQSearchHotItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

#include <QPainter>

TQSearchHotItem::TQSearchHotItem(QWidget *parent) : TQCollectionItem(parent)
{
    m_tagName = TQTool::unBorderEditTextField(this);
    m_tagName->setTextColor(QColor(171, 171, 171));
    m_tagName->setFont(TQTool::FontSize(18));
    m_tagName->setAlignment(Qt::AlignCenter);
    m_tagName->setTruncatesTail(true);
}

void TQSearchHotItem::setTagsModel(const TQTagsModelPtr &model)
{
    m_tagsModel = model;
    m_tagName->setStringValue(model ? model->keyword : QStringLiteral(""));
}

void TQSearchHotItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(100, 100, 100), 1));
    p.setBrush(QColor(40, 40, 40));
    // A pen 1 wide straddles its path, so the half-point inset keeps the border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void TQSearchHotItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    // The side margins of 5 use up the 10 that TQSearchPopVC adds to the measured text width.
    m_tagName->setGeometry(rect().adjusted(5, 2, -5, -2));
}
