/*
 * Shows one hot word centred on its own background, and measures words for the code that lays the
 * items out.
 */
#include "search/idle/TQSearchHotWordItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQSearchHotWordItem::TQSearchHotWordItem(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));
    m_nameLb = TQTool::unBorderEditTextField(this);
    m_nameLb->setTextColor(Qt::white);
    m_nameLb->setAlignment(Qt::AlignCenter);
}

void TQSearchHotWordItem::setName(const QString &name)
{
    m_nameLb->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

QSize TQSearchHotWordItem::sizeOfWord(const QString &word)
{
    // The measure comes from a temporary field with its default settings, so no item has to exist
    // yet. A null word is measured as an empty text.
    TQBaseTextField field;
    field.setStringValue(word.isNull() ? QStringLiteral("") : word);
    return field.sizeHint();
}

void TQSearchHotWordItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nameLb->setGeometry(rect());
}
