/*
 * Rebuilds its tiles on each setTaps and shares the width equally among them, again on each
 * resize. A clicked tile calls tapped(), which moves the selection to it before the delegate hears
 * its tag, the title's index in the list.
 */
#include "controls/idle/TQTapView.h"

#include "controls/TQHoverTracker.h"
#include "controls/TQTapTextFeild.h"

TQTapView::TQTapView(QWidget *parent) : TQBaseView(parent)
{
}

TQTapView *TQTapView::TapView(const QStringList &taps)
{
    auto *row = new TQTapView;
    row->setTaps(taps);
    return row;
}

void TQTapView::setTaps(const QStringList &taps)
{
    m_taps = taps;
    // The old tiles are deleted at once, so pointers taken from tiles() earlier are dead after
    // this.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (int i = 0; i < taps.size(); ++i) {
        TQTapTextFeild *tile = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                                       QColor(171, 171, 171), Qt::white);
        tile->setStringValue(taps.at(i));
        tile->setTapTag(i);
        tile->setTapDown([this](TQTapTextFeild *t) { tapped(t); });
        if (i == 0)
            tile->setIsSelected(true);
        tile->setParent(this);
        tile->show();
        m_tiles.append(tile);
    }
    layoutTiles();
}

void TQTapView::tapped(TQTapTextFeild *tile)
{
    TQSelectOnly(m_tiles, tile, [](TQTapTextFeild *t, bool on) { t->setIsSelected(on); });
    if (m_delegate)
        m_delegate->tapSwitch(tile->tapTag());
}

void TQTapView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    layoutTiles();
}

void TQTapView::layoutTiles()
{
    const int n = int(m_tiles.size());
    if (n == 0)
        return;
    // Equal widths, 15 between neighbours, none at the ends; centred vertically.
    const int w = (width() - kSpacing * (n - 1)) / n;
    const int y = (height() - kTileHeight) / 2;
    // A row 330 wide with three tiles gives (330 - 30) / 3 = 100 each, at x 0, 115 and 230. A row
    // too narrow for the gaps gives width 0.
    for (int i = 0; i < n; ++i)
        m_tiles.at(i)->setGeometry(i * (w + kSpacing), y, qMax(0, w), kTileHeight);
}
