#include "home/TQCarouselView.h"

#include "foundation/ViewLayer.h"

#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWindow>
#include <cmath>

TQCarouselView::TQCarouselView(QWidget *parent) : QWidget(parent)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kScrollMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setOffset(m_target);
        emit scrollEnded();
    });
}

TQCarouselView::~TQCarouselView() = default;

void TQCarouselView::setBackgroundColor(const QColor &color)
{
    ViewLayer::setBackgroundColor(this, color);
}

int TQCarouselView::wrapIndex(double i) const
{
    if (m_count <= 0)
        return -1;
    const long long r = std::llround(i);
    return int(((r % m_count) + m_count) % m_count);
}

double TQCarouselView::wrappedDelta(double d) const
{
    if (m_count <= 0)
        return 0;
    const double n = m_count;
    return d - n * std::floor((d + n / 2.0) / n);
}

void TQCarouselView::reloadData()
{
    m_animation->stop();
    m_count = numberOfItems ? qMax(0, numberOfItems()) : 0;
    for (QWidget *v : std::as_const(m_visible)) {
        v->hide();
        m_pool.append(v);
    }
    m_visible.clear();
    if (m_count == 0)
        m_offset = m_target = 0;
    else
        m_offset = m_target = wrapIndex(m_offset);
    relayout();
}

int TQCarouselView::currentItemIndex() const
{
    return wrapIndex(m_animation->state() == QAbstractAnimation::Running ? m_target : m_offset);
}

bool TQCarouselView::isScrolling() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void TQCarouselView::scrollToItemAtIndex(int index, bool animated)
{
    if (m_count <= 0)
        return;
    const double from = isScrolling() ? m_target : m_offset;
    m_target = from + wrappedDelta(index - from);
    m_animation->stop();
    // Frames of a strip nobody sees are work for nothing: the home page's timer turns the
    // strip also behind another page or tab and in a minimised window.
    if (!animated || !isSeen()) {
        setOffset(m_target);
        emit scrollEnded();
        return;
    }
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(m_target);
    m_animation->start();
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
    m_offset = offset;
    relayout();
}

void TQCarouselView::relayout()
{
    if (m_count <= 0 || m_itemWidth <= 0) {
        for (QWidget *v : std::as_const(m_visible)) {
            v->hide();
            m_pool.append(v);
        }
        m_visible.clear();
        return;
    }
    const double centre = width() / 2.0;
    // Each item is shown once, at its nearest place around the centre.
    QHash<int, double> wanted;
    for (int i = 0; i < m_count; ++i) {
        const double x = centre + wrappedDelta(i - m_offset) * m_itemWidth;
        if (x + m_itemWidth / 2 >= 0 && x - m_itemWidth / 2 <= width())
            wanted.insert(i, x);
    }
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wanted.contains(it.key())) {
            it.value()->hide();
            m_pool.append(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QWidget *view = m_visible.value(it.key());
        if (!view) {
            QWidget *reuse = m_pool.isEmpty() ? nullptr : m_pool.takeLast();
            view = viewForItem ? viewForItem(it.key(), reuse) : reuse;
            if (!view)
                continue;
            if (reuse && view != reuse)
                reuse->deleteLater();
            view->setParent(this);
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_visible.insert(it.key(), view);
        }
        const QSize s = view->size();
        view->move(int(std::lround(it.value() - s.width() / 2.0)), 0);
        view->show();
    }
}

int TQCarouselView::itemAtPoint(const QPoint &p) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value()->geometry().contains(p))
            return it.key();
    return -1;
}

void TQCarouselView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TQCarouselView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_animation->stop();
    m_offset = m_target = isScrolling() ? m_target : m_offset;
    m_pressOffset = m_offset;
    event->accept();
}

void TQCarouselView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_count <= 0)
        return;
    const int dx = event->position().toPoint().x() - m_pressPos.x();
    if (!m_dragging && std::abs(dx) < 4)
        return;
    m_dragging = true;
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
