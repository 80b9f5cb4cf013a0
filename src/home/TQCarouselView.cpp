/*
 * Keeps the strip's position as one number, m_offset, counted in items, and derives each picture's
 * place from it. The offset may run below 0 or past the count; wrapIndex turns a place into an
 * item only when one is needed. Scrolling sets m_target and lets the m_frames timer move the
 * offset there, while dragging moves it directly and then settles through the same scroll. Changes
 * of the offset during movement pass through setOffset, which decides whether to repaint. The
 * owner calls reloadData when its item count changes, since m_count is read from it only there.
 */
#include "home/TQCarouselView.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

TQCarouselView::TQCarouselView(QWidget *parent) : QWidget(parent)
{
    // Every pixel of the strip is drawn here, so nothing behind it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(kFrameMs);
    connect(&m_frames, &QTimer::timeout, this, &TQCarouselView::frame);
}

TQCarouselView::~TQCarouselView() = default;

void TQCarouselView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TQCarouselView::setItemWidth(double width)
{
    m_itemWidth = width;
    update();
}

void TQCarouselView::setItemSize(const QSize &size)
{
    m_itemSize = size;
    update();
}

int TQCarouselView::wrapIndex(long long i) const
{
    if (m_count <= 0)
        return -1;
    // The remainder of a negative number is negative in C++, hence the second step: with 5 items,
    // -1 gives -1, then 4.
    return int(((i % m_count) + m_count) % m_count);
}

double TQCarouselView::wrappedDelta(double d) const
{
    if (m_count <= 0)
        return 0;
    const double n = m_count;
    // Picks the shorter way round, from -n/2 up to but not including n/2. With 5 items, going from
    // 4 to 0 is d = -4: floor(-1.5 / 5) is -1, so the result is 1, one step on.
    return d - n * std::floor((d + n / 2.0) / n);
}

void TQCarouselView::reloadData()
{
    stopScrolling();
    // The position is kept as a whole item within the new count: offset 7 with 5 items becomes 2.
    m_count = numberOfItems ? qMax(0, numberOfItems()) : 0;
    if (m_count == 0)
        m_offset = m_target = 0;
    else
        m_offset = m_target = wrapIndex(std::llround(m_offset));
    update();
}

void TQCarouselView::reloadItem(int index)
{
    const QRect seen = partInSight();
    const auto [first, last] = placesIn(seen);
    // With few items the same one can stand at several places in sight, so the search goes on
    // after a match.
    for (long long k = first; k <= last; ++k)
        if (wrapIndex(k) == index)
            update(placeRect(k) & seen);
}

int TQCarouselView::currentItemIndex() const
{
    return wrapIndex(std::llround(isScrolling() ? m_target : m_offset));
}

void TQCarouselView::scrollToItemAtIndex(int index, bool animated)
{
    if (m_count <= 0)
        return;
    // Read before stopScrolling, which makes isScrolling false. Counting from the target of a
    // running turn lets a second request continue from there.
    const double from = isScrolling() ? m_target : m_offset;
    m_target = from + wrappedDelta(index - from);
    stopScrolling();
    // Frames of a strip nobody sees are work for nothing: the home page's timer turns the
    // strip also behind another page or tab and in a minimised window.
    if (!animated || !isSeen() || m_target == m_offset) {
        setOffset(m_target);
        emit scrollEnded();
        return;
    }
    // The new turn starts where the strip stands now, even midway through the old one, so it does
    // not jump.
    m_from = m_offset;
    m_turn.start();
    m_frames.start();
}

void TQCarouselView::stopScrolling()
{
    m_frames.stop();
}

void TQCarouselView::frame()
{
    // Progress follows elapsed time, not a count of frames, so late frames do not lengthen the
    // turn. With 300 ms and 6 frames, the first frame at 275 ms or later is the last.
    const double t = qMin(1.0, double(m_turn.elapsed()) / kScrollMs);
    // A frame due within half a frame of the end is the last: the turn ends on it, not on a
    // frame after it that would move a few pixels.
    if (t >= 1.0 - 0.5 / kFramesPerTurn) {
        stopScrolling();
        setOffset(m_target);
        emit scrollEnded();
        return;
    }
    static const QEasingCurve ease(QEasingCurve::InOutSine);
    setOffset(m_from + (m_target - m_from) * ease.valueForProgress(t));
}

bool TQCarouselView::isSeen() const
{
    if (!isVisible())
        return false;
    const QWindow *w = window()->windowHandle();
    return w && w->isExposed() && !visibleRegion().isEmpty();
}

void TQCarouselView::setOffset(double offset)
{
    const double before = m_offset;
    // Stored even when no redraw follows, so moves below a pixel add up instead of being lost.
    m_offset = offset;
    // Nothing is drawn again when no picture moves by a whole pixel.
    if (std::lround(before * m_itemWidth) != std::lround(offset * m_itemWidth))
        update(partInSight());
}

QRect TQCarouselView::partInSight() const
{
    QRect seen = rect();
    // The parent's area in this widget's coordinates. A strip 3800 wide at the left of a row 1000
    // wide has just its first 1000 pixels in sight.
    if (const QWidget *p = parentWidget())
        seen &= QRect(-pos(), p->size());
    return seen;
}

QRect TQCarouselView::placeRect(long long k) const
{
    // With a width of 3800, spacing 548, pictures 524 wide and offset 0, place 0 is centred at
    // 1900 and starts at 1638; place 1 starts at 2186.
    const double x = width() / 2.0 + (double(k) - m_offset) * m_itemWidth;
    return QRect(int(std::lround(x - m_itemSize.width() / 2.0)), 0, m_itemSize.width(), m_itemSize.height());
}

std::pair<long long, long long> TQCarouselView::placesIn(const QRect &r) const
{
    // An empty range, first above last, so the callers' loops do not run.
    if (m_count <= 0 || m_itemWidth <= 0 || r.isEmpty())
        return {0, -1};
    const double centre = width() / 2.0;
    const double half = m_itemSize.width() / 2.0 + 1;
    // Solves placeRect's formula for k. The extra pixel in half allows for its rounding, so a
    // place just outside may be included and callers check the real rectangle. With the sizes
    // above and r from 0 to 999, the bounds -3.9 and -1.2 give places -3 to -2.
    return {std::llround(std::ceil((r.left() - half - centre) / m_itemWidth + m_offset)),
            std::llround(std::floor((r.right() + half - centre) / m_itemWidth + m_offset))};
}

QList<std::pair<int, QRect>> TQCarouselView::itemsShown() const
{
    QList<std::pair<int, QRect>> shown;
    const QRect seen = partInSight();
    const auto [first, last] = placesIn(seen);
    for (long long k = first; k <= last; ++k)
        if (placeRect(k).intersects(seen))
            shown.append({wrapIndex(k), placeRect(k)});
    return shown;
}

void TQCarouselView::paintEvent(QPaintEvent *event)
{
    const QRect dirty = event->rect() & partInSight();
    if (dirty.isEmpty())
        return;
    QPainter p(this);
    // What no picture covers is filled afterwards: the gaps between places and the places whose
    // picture is null. Pixels under a picture are not filled first.
    QRegion gaps(dirty);
    const auto [first, last] = placesIn(dirty);
    for (long long k = first; k <= last; ++k) {
        const QRect place = placeRect(k);
        if (!place.intersects(dirty))
            continue;
        const QPixmap picture = imageForItem ? imageForItem(wrapIndex(k)) : QPixmap();
        if (picture.isNull())
            continue;
        // Stretched over the place, both ways; the owner hands pictures of that size, so this
        // is a copy.
        p.drawPixmap(place, picture);
        gaps -= place;
    }
    for (const QRect &r : gaps)
        p.fillRect(r, m_background);
}

int TQCarouselView::itemAtPoint(const QPoint &p) const
{
    const auto [first, last] = placesIn(QRect(p, QSize(1, 1)));
    for (long long k = first; k <= last; ++k)
        if (placeRect(k).contains(p))
            return wrapIndex(k);
    return -1;
}

void TQCarouselView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    // A turn under way stops where it is.
    stopScrolling();
    m_target = m_offset;
    m_pressOffset = m_offset;
    event->accept();
}

void TQCarouselView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_count <= 0)
        return;
    const int dx = event->position().toPoint().x() - m_pressPos.x();
    // Below 4 pixels the press still counts as a click.
    if (!m_dragging && std::abs(dx) < 4)
        return;
    m_dragging = true;
    // Measured from the press, not from the last move, so rounding does not build up. At a spacing
    // of 548, dragging 274 pixels to the right lowers the offset by 0.5.
    setOffset(m_pressOffset - dx / m_itemWidth);
}

void TQCarouselView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_dragging) {
        // Paging: a drag settles on a whole item.
        m_dragging = false;
        // The rounded offset may lie outside the item range; it is at most half an item away, so
        // the strip settles on the nearest place.
        scrollToItemAtIndex(int(std::lround(m_offset)), true);
        return;
    }
    const int index = itemAtPoint(event->position().toPoint());
    if (index < 0)
        return;
    if (m_centerWhenSelected)
        scrollToItemAtIndex(index, true);
    if (didSelectItem)
        didSelectItem(index);
}
