/*
 * Lays out equal-sized items in lines, down or across, and reuses item widgets through pools kept
 * by identifier. By default m_items holds a widget for every index; with m_sight set, that helper
 * asks for items and gives them back while m_items stays empty. Both ways get items from takeItem
 * and return them through recycle, and both use frameOfItem for places. Presses reach the grid
 * through an event filter on the items and end in selectItem.
 */
#include "home/TQCollectionGrid.h"

#include "foundation/TQViewsInSight.h"
#include "foundation/ViewLayer.h"

#include <QEvent>
#include <QMouseEvent>

TQCollectionGrid::TQCollectionGrid(QWidget *parent) : QWidget(parent)
{
}

void TQCollectionGrid::setMakesItemsInSight(bool on)
{
    if (on == (m_sight != nullptr))
        return;
    if (on) {
        // The list is emptied before its items go to the pools, so no item is both in use and
        // free.
        for (TQCollectionItem *item : std::exchange(m_items, {}))
            recycle(item);
        m_sight = new TQViewsInSight(this);
        // Gives the new helper the present direction, which may have been set before it existed.
        setDirection(m_direction);
        m_sight->make = [this](int i) { return takeItem(i); };
        m_sight->release = [this](QWidget *item) { recycle(static_cast<TQCollectionItem *>(item)); };
    } else {
        // The helper lets its items go while it still exists. m_sight is null by the time
        // reloadData runs, which then fills m_items.
        m_sight->releaseAll();
        delete std::exchange(m_sight, nullptr);
    }
    reloadData();
}

void TQCollectionGrid::setDirection(Direction d)
{
    m_direction = d;
    if (m_sight)
        m_sight->setFlow(d == Direction::Vertical ? Qt::Vertical : Qt::Horizontal);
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

// A pooled item is handed out hidden and with whatever it last showed, so the owner has to set its
// content again. An identifier with no factory gives a plain item.
TQCollectionItem *TQCollectionGrid::makeItemWithIdentifier(const QString &identifier)
{
    auto &pool = m_pool[identifier];
    if (!pool.isEmpty())
        return pool.takeFirst();
    const auto f = m_factories.constFind(identifier);
    TQCollectionItem *item = f == m_factories.constEnd() ? new TQCollectionItem : (*f)();
    // recycle files the item by this identifier, so it has to match the pool searched above.
    item->setIdentifier(identifier);
    item->setParent(this);
    item->installEventFilter(this);
    return item;
}

void TQCollectionGrid::reloadData()
{
    // Items go back to their pools in order, so a reload hands the same items out again.
    for (TQCollectionItem *item : std::exchange(m_items, {}))
        recycle(item);
    const int n = numberOfItems ? qMax(0, numberOfItems()) : 0;
    // Selected indexes past the new end are dropped; the others stay, even if other data now
    // stands at them.
    m_selection.removeIf([n](int i) { return i >= n; });
    if (m_sight) {
        m_sight->setLayout(
            n, [this](int i) { return frameOfItem(i); }, [this](const QRect &r) { return itemsIn(r); });
        return;
    }
    for (int i = 0; i < n; ++i)
        m_items.append(takeItem(i));
    layoutItems();
    // Needed for reused items, which recycle has hidden.
    for (TQCollectionItem *item : std::as_const(m_items))
        item->show();
}

int TQCollectionGrid::itemCount() const
{
    return m_sight ? m_sight->count() : int(m_items.size());
}

int TQCollectionGrid::liveItemCount() const
{
    return m_sight ? m_sight->liveCount() : int(m_items.size());
}

TQCollectionItem *TQCollectionGrid::takeItem(int index)
{
    TQCollectionItem *item = itemAtIndex ? itemAtIndex(index) : nullptr;
    if (!item)
        item = makeItemWithIdentifier(QString());
    // Adopts an item the owner made itself; without the filter its presses would not select it.
    if (item->parentWidget() != this) {
        item->setParent(this);
        item->installEventFilter(this);
    }
    return item;
}

// Nothing is deleted: a pooled item remains a child of the grid and is destroyed with it.
void TQCollectionGrid::recycle(TQCollectionItem *item)
{
    item->hide();
    m_pool[item->identifier()].append(item);
}

TQCollectionItem *TQCollectionGrid::itemAt(int index) const
{
    if (m_sight)
        return static_cast<TQCollectionItem *>(m_sight->viewAt(index));
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QPair<int, int> TQCollectionGrid::itemsIn(const QRect &rect) const
{
    const int k = perLine();
    const bool vertical = m_direction == Direction::Vertical;
    const int step = qMax(1, (vertical ? m_itemSize.height() : m_itemSize.width()) + m_lineSpacing);
    const int from = vertical ? rect.top() : rect.left();
    const int to = vertical ? rect.bottom() : rect.right();
    return {qMax(0, from / step) * k, (to / step + 1) * k - 1};
}

int TQCollectionGrid::perLine() const
{
    // The last item needs no gap after it, so one gap is added to the width first: 1000 wide with
    // items of 180 and gaps of 20 gives 1020 / 200 = 5. The result is at least 1, as other methods
    // divide by it.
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
    // Rounds up, so a part-filled line counts: 10 items at 4 per line make 3 lines. With a height
    // of 200 and gaps of 20 that is 600 + 40 = 640.
    const int lines = (n + perLine() - 1) / perLine();
    if (m_direction == Direction::Vertical)
        return lines * m_itemSize.height() + (lines - 1) * m_lineSpacing;
    return lines * m_itemSize.width() + (lines - 1) * m_lineSpacing;
}

void TQCollectionGrid::layoutItems()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(frameOfItem(i));
    if (m_sight)
        m_sight->relayout();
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
    // Selecting an item again moves it to the end, so the list has no duplicates and its last
    // entry is the latest. Earlier selections remain.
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
    // Selection follows the press, as in the platform's collection views.
    if (item && item->parentWidget() == this && event->type() == QEvent::MouseButtonPress && m_selectable) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            // Gives -1 for an item not in use, and its press is then passed on.
            const int index = m_sight ? m_sight->indexOf(item) : int(m_items.indexOf(item));
            if (index >= 0) {
                selectItem(index);
                // The press ends here and does not reach the item's own handler.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
