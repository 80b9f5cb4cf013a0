#include "home/TQCollectionGrid.h"

#include "foundation/ViewLayer.h"

#include <QEvent>
#include <algorithm>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {
// Items made beyond the edges of the part in sight, so a wheel step finds them there.
constexpr int kSightMargin = 200;
// However tall the enclosing views, no more than this is filled at once.
constexpr int kLongestSight = 4096;
} // namespace

TQCollectionGrid::TQCollectionGrid(QWidget *parent) : QWidget(parent) {}

void TQCollectionGrid::setMakesItemsInSight(bool on)
{
    if (on == m_lazy)
        return;
    m_lazy = on;
    watchAncestors();
    reloadData();
}

void TQCollectionGrid::setItemSize(const QSize &size)
{
    m_itemSize = size;
    layoutItems();
}

void TQCollectionGrid::setBackgroundColor(const QColor &color)
{
    ViewLayer::setBackgroundColor(this, color);
}

void TQCollectionGrid::registerClass(const QString &identifier, Factory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

TQCollectionItem *TQCollectionGrid::makeItemWithIdentifier(const QString &identifier)
{
    auto &pool = m_pool[identifier];
    if (!pool.isEmpty())
        return pool.takeFirst();
    const auto f = m_factories.constFind(identifier);
    TQCollectionItem *item = f == m_factories.constEnd() ? new TQCollectionItem : (*f)();
    item->setIdentifier(identifier);
    item->setParent(this);
    item->installEventFilter(this);
    return item;
}

void TQCollectionGrid::reloadData()
{
    // Items go back to their pools in order, so a reload hands the same items out again.
    for (TQCollectionItem *item : std::as_const(m_items))
        recycle(item);
    m_items.clear();
    QList<int> live = m_live.keys();
    std::sort(live.begin(), live.end());
    for (int i : std::as_const(live))
        recycle(m_live.value(i));
    m_live.clear();
    m_indexOf.clear();
    const int n = numberOfItems ? qMax(0, numberOfItems()) : 0;
    m_selection.removeIf([n](int i) { return i >= n; });
    if (m_lazy) {
        m_count = n;
        makeItemsInSight();
        return;
    }
    m_count = 0;
    for (int i = 0; i < n; ++i)
        m_items.append(takeItem(i));
    layoutItems();
    for (TQCollectionItem *item : std::as_const(m_items))
        item->show();
}

TQCollectionItem *TQCollectionGrid::takeItem(int index)
{
    TQCollectionItem *item = itemAtIndex ? itemAtIndex(index) : nullptr;
    if (!item)
        item = makeItemWithIdentifier(QString());
    if (item->parentWidget() != this) {
        item->setParent(this);
        item->installEventFilter(this);
    }
    return item;
}

void TQCollectionGrid::recycle(TQCollectionItem *item)
{
    item->hide();
    m_pool[item->identifier()].append(item);
}

TQCollectionItem *TQCollectionGrid::itemAt(int index) const
{
    if (!m_lazy)
        return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
    if (index < 0 || index >= m_count)
        return nullptr;
    if (TQCollectionItem *item = m_live.value(index))
        return item;
    // Asked for from outside the part in sight: made like any other, reused when the sight moves.
    auto *self = const_cast<TQCollectionGrid *>(this);
    TQCollectionItem *item = self->takeItem(index);
    item->setGeometry(frameOfItem(index));
    item->show();
    self->m_live.insert(index, item);
    self->m_indexOf.insert(item, index);
    return item;
}

QRect TQCollectionGrid::rectInSight() const
{
    // Each enclosing view clips what lies outside it; a scroll area's viewport does the scrolling.
    QRect sight = rect();
    QPoint offset;
    const QWidget *w = this;
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        w = w->parentWidget();
        sight &= QRect(-offset, w->size());
    }
    if (sight.isEmpty())
        return {};
    if (m_direction == Direction::Vertical) {
        sight.adjust(0, -kSightMargin, 0, kSightMargin);
        sight.setHeight(qMin(sight.height(), kLongestSight));
    } else {
        sight.adjust(-kSightMargin, 0, kSightMargin, 0);
        sight.setWidth(qMin(sight.width(), kLongestSight));
    }
    return sight & rect();
}

void TQCollectionGrid::makeItemsInSight()
{
    // Filling an item can move things about; one pass at a time.
    if (!m_lazy || m_fillingSight)
        return;
    const QScopedValueRollback<bool> busy(m_fillingSight, true);
    const QRect sight = rectInSight();
    int first = 0, last = -1;
    if (!sight.isEmpty() && m_count > 0) {
        const int k = perLine();
        const int step = m_direction == Direction::Vertical ? m_itemSize.height() + m_lineSpacing
                                                            : m_itemSize.width() + m_lineSpacing;
        const int from = m_direction == Direction::Vertical ? sight.top() : sight.left();
        const int to = m_direction == Direction::Vertical ? sight.bottom() : sight.right();
        first = qMax(0, from / qMax(1, step)) * k;
        last = qMin(m_count - 1, (to / qMax(1, step) + 1) * k - 1);
    }
    // Out of sight first, so their views serve the ones coming into sight.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it.key() < first || it.key() > last) {
            m_indexOf.remove(it.value());
            recycle(it.value());
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i)
        itemAt(i);
}

void TQCollectionGrid::watchAncestors()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    if (!m_lazy)
        return;
    for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool TQCollectionGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchAncestors();
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        makeItemsInSight();
    return handled;
}

void TQCollectionGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    makeItemsInSight();
}

int TQCollectionGrid::perLine() const
{
    if (m_direction == Direction::Vertical)
        return qMax(1, (width() + m_interSpacing) / qMax(1, m_itemSize.width() + m_interSpacing));
    return qMax(1, (height() + m_interSpacing) / qMax(1, m_itemSize.height() + m_interSpacing));
}

QRect TQCollectionGrid::frameOfItem(int index) const
{
    const int k = perLine();
    const int line = index / k, pos = index % k;
    if (m_direction == Direction::Vertical)
        return QRect(pos * (m_itemSize.width() + m_interSpacing), line * (m_itemSize.height() + m_lineSpacing),
                     m_itemSize.width(), m_itemSize.height());
    return QRect(line * (m_itemSize.width() + m_lineSpacing), pos * (m_itemSize.height() + m_interSpacing),
                 m_itemSize.width(), m_itemSize.height());
}

int TQCollectionGrid::contentExtent() const
{
    const int n = itemCount();
    if (n == 0)
        return 0;
    const int lines = (n + perLine() - 1) / perLine();
    if (m_direction == Direction::Vertical)
        return lines * m_itemSize.height() + (lines - 1) * m_lineSpacing;
    return lines * m_itemSize.width() + (lines - 1) * m_lineSpacing;
}

void TQCollectionGrid::layoutItems()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(frameOfItem(i));
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        it.value()->setGeometry(frameOfItem(it.key()));
    makeItemsInSight();
}

void TQCollectionGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void TQCollectionGrid::selectItem(int index)
{
    if (!m_selectable || index < 0 || index >= itemCount())
        return;
    m_selection.removeAll(index);
    m_selection.append(index);
    // A copy: the owner may clear the selection while it reads it.
    const QList<int> selected = m_selection;
    if (didSelectItems)
        didSelectItems(selected);
}

bool TQCollectionGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<TQCollectionItem *>(watched);
    if (!item || item->parentWidget() != this) {
        // An enclosing view moved or changed size: what is in sight may have changed.
        const QEvent::Type t = event->type();
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show)
            makeItemsInSight();
        return QWidget::eventFilter(watched, event);
    }
    // Selection follows the press, as in the platform's collection views.
    if (event->type() == QEvent::MouseButtonPress && m_selectable) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            const int index = m_lazy ? m_indexOf.value(item, -1) : int(m_items.indexOf(item));
            if (index >= 0) {
                selectItem(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
