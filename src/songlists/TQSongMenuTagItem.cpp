/*
 * Shows one category name as a collection item and turns it white while the pointer is inside.
 * Enter and leave events both go through setHovered, which can also be called directly.
 */
#include "songlists/TQSongMenuTagItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQSongMenuTagItem::TQSongMenuTagItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(60, 40);
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_tagName = TQTool::unBorderEditTextField(this);
    m_tagName->setTextColor(QColor(171, 171, 171));
    m_tagName->setFont(TQTool::FontSize(18));
    m_tagName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tagName->setTruncatesTail(true);
    // Lets mouse events pass through the label to the item, which would otherwise miss clicks made
    // on the text.
    m_tagName->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQSongMenuTagItem::setSongMoteModel(const TQSongCateModelPtr &model)
{
    m_songMoteModel = model;
    // A null model is stored, but the last name stays on show.
    if (model)
        m_tagName->setStringValue(model->name);
}

void TQSongMenuTagItem::setHovered(bool inside)
{
    // The grey repeats the constructor's text colour, so the two must change together.
    m_tagName->setTextColor(inside ? QColor(Qt::white) : QColor(171, 171, 171));
}

void TQSongMenuTagItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setHovered(true);
}

void TQSongMenuTagItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setHovered(false);
}

void TQSongMenuTagItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_tagName->setGeometry(0, 0, width(), height());
}
