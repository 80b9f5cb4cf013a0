/*
 * Draws one option tile from a shared record and writes its selection back to that record, so the
 * tile and the model agree.
 */
#include "catalogue/TQFilterTagItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQFilterTagItem::TQFilterTagItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(130, 40);
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
    m_tagBtn = TQTool::unBorderEditTextField(this);
    m_tagBtn->setFont(TQTool::FontSize(14));
    m_tagBtn->setAlignment(Qt::AlignCenter);
    m_tagBtn->setTextColor(QColor(171, 171, 171));
    m_tagBtn->setTruncatesTail(true);
}

void TQFilterTagItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_tagBtn->setGeometry(0, (height() - 20) / 2, width(), 20);
}

void TQFilterTagItem::setFilterSubModel(const TQFilterSubModelPtr &model)
{
    // The record is stored before setIsSelected runs; otherwise a reused tile would write the new
    // state into its previous record. A null model leaves text and colour as they were.
    m_filterSubModel = model;
    if (!model)
        return;
    m_tagBtn->setStringValue(model->name.isNull() ? QStringLiteral("") : model->name);
    setIsSelected(model->isSelected);
}

void TQFilterTagItem::setIsSelected(bool selected)
{
    m_isSelected = selected;
    if (m_filterSubModel)
        m_filterSubModel->isSelected = selected;
    m_tagBtn->setTextColor(selected ? QColor(215, 171, 114) : QColor(171, 171, 171));
}
