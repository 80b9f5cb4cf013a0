/*
 * Acts on the press, not the release: mouse-down calls the delegate, if one is set, while enter
 * and leave are accepted and change nothing.
 */
#include "controls/idle/TQTextButton.h"

#include <QMouseEvent>

TQTextButton::TQTextButton(QWidget *parent) : TQBaseTextField(parent)
{
    setBordered(false);
    setBackgroundColor(Qt::transparent);
}

TQTextButton *TQTextButton::Button(QObject *, const QColor &, const QColor &, const QColor &,
                                   TQTextButtonDelegate *delegate)
{
    // Made without a parent, so the caller has to give it one or delete it.
    auto *b = new TQTextButton;
    QFont f(QStringLiteral("Source Han Serif SC"));
    f.setPixelSize(18);
    b->setFont(f);
    b->setTextColor(Qt::white);
    b->setStringValue(QStringLiteral("发现音乐"));
    b->setDelegate(delegate);
    return b;
}

void TQTextButton::mousePressEvent(QMouseEvent *event)
{
    if (m_delegate)
        m_delegate->textButtonClick();
    event->accept();
}

void TQTextButton::enterEvent(QEnterEvent *event)
{
    event->accept();
}

void TQTextButton::leaveEvent(QEvent *event)
{
    event->accept();
}
