/*
 * Draws a single clickable entry with a label and a thin mark at its left edge. A press selects
 * the entry and then runs the stored callback; hovering changes only the background.
 */
#include "window/TQFindMusicView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "window/TQMenuRows.h"

TQFindMusicView::TQFindMusicView(QWidget *parent) : TQBaseView(parent)
{
    setObjectName(QStringLiteral("TQFindMusicView"));
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
    m_name = TQTool::unBorderEditTextField(this);
    m_name->setFont(TQTool::FontSize(18));
    m_name->setTextColor(Qt::white);
    m_name->setStringValue(QStringLiteral("发现音乐"));
    // Presses on the text fall through to the entry itself, so the whole surface acts as one
    // button.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tishi = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_tishi, TQMenuRows::accentColor());
    m_tishi->hide();
}

void TQFindMusicView::setIsSelected(bool selected)
{
    m_selected = selected;
    m_name->setTextColor(selected ? TQMenuRows::accentColor() : QColor(Qt::white));
    m_tishi->setVisible(selected);
}

void TQFindMusicView::mousePressEvent(QMouseEvent *event)
{
    TQBaseView::mousePressEvent(event);
    // Selected before the callback runs, so code called from there already finds isSelected()
    // true.
    setIsSelected(true);
    if (m_findMusic)
        m_findMusic();
}

void TQFindMusicView::enterEvent(QEnterEvent *event)
{
    TQBaseView::enterEvent(event);
    // A selected entry takes no hover colour when the mouse comes in.
    if (!m_selected)
        ViewLayer::setBackgroundColor(this, TQMenuRows::hoverColor());
}

void TQFindMusicView::leaveEvent(QEvent *event)
{
    TQBaseView::leaveEvent(event);
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
}

void TQFindMusicView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // Both are centred by height: in a 48 high entry the label starts at 15 and the mark at 12.
    m_name->setGeometry(24, (height() - 18) / 2, 200, 18);
    m_tishi->setGeometry(0, (height() - 24) / 2, 3, 24);
}
