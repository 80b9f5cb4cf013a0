/*
 * Swaps the label's attributed text and tooltip as the pointer enters and leaves, with underline
 * style 1 on entry and 0 on leaving.
 */
#include "foundation/TQLineTextField.h"
#include "foundation/TQPlainText.h"
#include <QEnterEvent>

TQLineTextField::TQLineTextField(QWidget *parent) : TQBaseTextField(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TQLineTextField::showUnderline(int style)
{
    // Starts from the plain string each time, so the new style covers the full length and no
    // earlier attributes are copied in.
    TQAttributedString s(stringValue());
    s.addUnderline(style, {0, s.length()});
    setAttributedStringValue(s);
}

void TQLineTextField::enterEvent(QEnterEvent *event)
{
    TQBaseTextField::enterEvent(event);
    showUnderline(1);
    setToolTip(TQPlainText::toolTip(stringValue()));
}

void TQLineTextField::leaveEvent(QEvent *event)
{
    TQBaseTextField::leaveEvent(event);
    showUnderline(0);
    setToolTip(QStringLiteral(""));
}
