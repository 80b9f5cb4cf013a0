/*
 * Builds a row of tabs and keeps one of them selected. A tab's click comes back through
 * clickOptionalIndex(), which moves the selection and then tells the host; code that selects a tab
 * takes the same path. Tab positions come from widths measured once at construction.
 */
#include "controls/TQOptionalView.h"

#include "controls/ControlsLog.h"
#include "controls/TQHoverTracker.h"
#include "foundation/ViewLayer.h"

TQOptionalView::TQOptionalView(const QStringList &menus, QWidget *parent) : QWidget(parent), m_menuTitles(menus)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    for (int i = 0; i < menus.size(); ++i) {
        TQOptionalButton *tab = TQOptionalButton::tqbuttonWithTitle(menus.at(i));
        tab->setDelegate(this);
        // The tag must equal the tab's place in m_optionButtons, since clickOptionalIndex() uses
        // it as an index.
        tab->setOptionTag(i);
        tab->setParent(this);
        tab->show();
        m_optionButtons.append(tab);
        // Six extra pixels leave three on each side of the underline.
        m_widths.append(tab->textWidth() + 6);
        if (i == 0)
            tab->setIsSelected(true); // the host shows its first child itself
    }
    layoutTabs();
}

void TQOptionalView::clickOptionalIndex(qint64 index)
{
    if (index < 0 || index >= m_optionButtons.size()) {
        qCWarning(cwControls) << "tab bar has no tab" << index;
        return;
    }
    TQSelectOnly(m_optionButtons, m_optionButtons.at(index),
                 [](TQOptionalButton *tab, bool on) { tab->setIsSelected(on); });
    // The host hears of it even when the tab was already selected. It is held as a raw pointer, so
    // it must outlive the bar or be unset.
    if (m_tqdelegate)
        m_tqdelegate->switchOptionalIndex(index);
}

QSize TQOptionalView::sizeHint() const
{
    int w = 0;
    for (int i = 0; i < m_widths.size(); ++i)
        w += m_widths.at(i) + (i ? kTabGap : 0);
    return QSize(w, 40);
}

void TQOptionalView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

// Widths of 48 and 60 put the second tab at 48 + 72 = 120. Tabs never shrink to fit a narrower
// bar.
void TQOptionalView::layoutTabs()
{
    int x = 0;
    for (int i = 0; i < m_optionButtons.size(); ++i) {
        m_optionButtons.at(i)->setGeometry(x, 0, m_widths.at(i), height());
        x += m_widths.at(i) + kTabGap;
    }
}
