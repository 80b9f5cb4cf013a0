#include "search/idle/TQSearchSuggestCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQSearchSuggestCell::TQSearchSuggestCell(QWidget *parent) : QWidget(parent)
{
    m_nameLb = TQTool::unBorderEditTextField(this);
}

void TQSearchSuggestCell::setName(const QString &name)
{
    m_nameLb->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

void TQSearchSuggestCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nameLb->setGeometry(rect());
}
