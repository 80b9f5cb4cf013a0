/*
 * Builds a row of text tabs with separator lines, keeps one of them selected and reports clicks to
 * a delegate. setFilters creates a button, a natural width and a line for each title, and these
 * three lists share one index. Every resize runs layoutTabs, which asks fittedWidths for the
 * widths that fit the bar and places the tabs from left to right.
 */
#include "home/TQFilterAlbumView.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
// Kept on both sides of a separator, so neighbouring tabs are 14 + 1 + 14 = 29 apart.
constexpr int kGap = 14;
}

TQFilterAlbumView::TQFilterAlbumView(QWidget *parent) : QWidget(parent)
{
}

TQFilterAlbumView *TQFilterAlbumView::FilterAlbumView(const QStringList &titles)
{
    auto *bar = new TQFilterAlbumView;
    bar->setFilters(titles);
    return bar;
}

void TQFilterAlbumView::setFilters(const QStringList &titles)
{
    const QFont font = TQTool::FontSize(18);
    for (int i = 0; i < titles.size(); ++i) {
        TQButton *b = TQButton::buttonWithTitle(
            titles.at(i), this, [this](TQButton *s) { filterClick(s); }, false, Qt::AlignCenter, TQButton::greyColor(),
            font);
        b->setParent(this);
        // filterClick reads the tab's index back from this property.
        b->setProperty("tag", i);
        // The first tab starts selected without a call to the delegate.
        b->setSelected(i == 0);
        m_filteBtns.append(b);
        const QSizeF size = TQTool::sizeOfStr(titles.at(i), font, QSizeF(FLT_MAX, 18), NSLineBreakMode(1));
        m_widths.append(int(std::ceil(size.width())) + 4);
        auto *line = new QWidget(this);
        ViewLayer::setBackgroundColor(line, QColor(100, 100, 100));
        // The last tab gets a line too, only hidden, so that layoutTabs can index both lists
        // alike.
        line->setVisible(i != titles.size() - 1);
        m_separators.append(line);
        b->show();
    }
    layoutTabs();
}

void TQFilterAlbumView::filterClick(TQButton *sender)
{
    // Without a sender the tag is -1: every tab ends up unselected and the delegate is not called.
    const int tag = sender ? sender->property("tag").toInt() : -1;
    for (TQButton *b : std::as_const(m_filteBtns))
        b->setSelected(false);
    if (tag < 0 || tag >= m_filteBtns.size())
        return;
    m_filteBtns.at(tag)->setSelected(true);
    if (m_delegate)
        m_delegate->switchFilter(tag);
}

void TQFilterAlbumView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

QList<int> TQFilterAlbumView::fittedWidths() const
{
    // Tabs wider than the bar has room for give up width, the widest first, down to a common
    // width; their titles elide, so every tab stays inside the bar and can be clicked.
    const int n = int(m_widths.size());
    // What the tabs may share once the gaps and lines between them are taken off; the last tab has
    // none after it.
    const int room = width() - (n - 1) * (2 * kGap + 1);
    int total = 0;
    for (int w : m_widths)
        total += w;
    // A bar that has no width yet keeps the natural widths; the next resize fits them.
    if (n == 0 || width() <= 0 || total <= room)
        return m_widths;
    QList<int> sorted = m_widths;
    std::sort(sorted.begin(), sorted.end());
    int cap = qMax(0, room / n);
    int left = room;
    // Goes from the narrowest tab up, and what a narrow one leaves unused raises the share of the
    // rest. With widths 50, 100, 200 and room for 250, the shares are 83, 100 and 100: the first
    // two fit, the third is cut to 100, and the sum is exactly 250.
    for (int i = 0; i < n; ++i) {
        const int share = left / (n - i);
        if (sorted.at(i) > share) {
            cap = share;
            break;
        }
        left -= sorted.at(i);
    }
    QList<int> out;
    for (int w : m_widths)
        out << qMin(w, qMax(0, cap));
    return out;
}

void TQFilterAlbumView::layoutTabs()
{
    int x = 0;
    const int h = height();
    const QList<int> widths = fittedWidths();
    for (int i = 0; i < m_filteBtns.size(); ++i) {
        m_filteBtns.at(i)->setGeometry(x, (h - 18) / 2, widths.at(i), 18);
        // A tab 50 wide at 0 puts its line at 64 and the next tab at 79.
        x += widths.at(i) + kGap;
        m_separators.at(i)->setGeometry(x, (h - 24) / 2, 1, 24);
        x += 1 + kGap;
    }
}
