/*
 * Keeps one text field stretched over the whole cell, whatever its size.
 */
#include "window/idle/TQMenuCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

#include <QResizeEvent>

TQMenuCell::TQMenuCell(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_name = TQTool::unBorderEditTextField(this);
    QFont font = m_name->font();
    font.setPointSize(20);
    m_name->setFont(font);
    // Qt holds back a hidden widget's resize event until it is shown, so the field is sized here
    // too.
    m_name->setGeometry(rect());
}

void TQMenuCell::setContent(const QString &text)
{
    m_name->setStringValue(text);
}

void TQMenuCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_name->setGeometry(rect());
}
