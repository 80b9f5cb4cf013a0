/*
 * Builds one tab from a title button and an underline strip as wide as the measured title. A click
 * only reports the tab's tag to the delegate; the look changes when the delegate's side calls
 * setIsSelected().
 */
#include "controls/TQOptionalButton.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <cmath>

// Rounded up so that a fraction of a pixel is not lost: 41.2 becomes 42.
int TQOptionalButton::titleWidth(const QString &title)
{
    return int(std::ceil(TQTool::sizeOfStr(title, TQTool::FontSize(18), QSizeF(999, 50)).width()));
}

TQOptionalButton::TQOptionalButton(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    m_button = TQButton::buttonWithTitle(
        title, this, [this](TQButton *) { click(); }, false);
    m_button->setParent(this);
    // The factory paints the title white; an unselected tab starts in the grey it also returns to
    // after a hover.
    TQTool::ButtonTitleColor(m_button, title, TQButton::greyColor(), Qt::AlignCenter, TQTool::FontSize(18));
    m_view = new QWidget(this);
    ViewLayer::setBackgroundColor(m_view, QColor(40, 40, 40));
    m_view->raise();
    m_textWidth = titleWidth(title);
}

TQOptionalButton *TQOptionalButton::tqbuttonWithTitle(const QString &title)
{
    return new TQOptionalButton(title);
}

// The unselected strip takes the tab bar's background colour, so it vanishes without being hidden.
void TQOptionalButton::setIsSelected(bool selected)
{
    ViewLayer::setBackgroundColor(m_view, selected ? TQButton::accentColor() : QColor(40, 40, 40));
    m_button->setSelected(selected);
}

void TQOptionalButton::click()
{
    if (m_delegate)
        m_delegate->clickOptionalIndex(m_optionTag);
}

void TQOptionalButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Title: full width, 18 high, centred. Underline: 3 high, text wide, centred on the bottom.
    m_button->setGeometry(0, (height() - 18) / 2, width(), 18);
    // In a 48 x 40 tab with a 42 wide title the strip starts at x 3, y 37.
    m_view->setGeometry((width() - m_textWidth) / 2, height() - 3, m_textWidth, 3);
}
