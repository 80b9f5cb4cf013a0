#include "home/TQCollectionGrid.h"

#include "foundation/ViewLayer.h"

#include <QMouseEvent>

TQCollectionGrid::TQCollectionGrid(QWidget *parent) : QWidget(parent) {}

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
    for (TQCollectionItem *item : std::as_const(m_items)) {
        item->hide();
        m_pool[item->identifier()].append(item);
    }
    m_items.clear();
    const int n = numberOfItems ? qMax(0, numberOfItems()) : 0;
    for (int i = 0; i < n; ++i) {
        TQCollectionItem *item = itemAtIndex ? itemAtIndex(i) : nullptr;
        if (!item)
            item = makeItemWithIdentifier(QString());
        if (item->parentWidget() != this) {
            item->setParent(this);
            item->installEventFilter(this);
        }
        m_items.append(item);
    }
    m_selection.removeIf([n](int i) { return i >= n; });
    layoutItems();
    for (TQCollectionItem *item : std::as_const(m_items))
        item->show();
}

TQCollectionItem *TQCollectionGrid::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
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
    const int n = int(m_items.size());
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
}

void TQCollectionGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void TQCollectionGrid::selectItem(int index)
{
    if (!m_selectable || index < 0 || index >= m_items.size())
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
    // Selection follows the press, as in the platform's collection views.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *item = qobject_cast<TQCollectionItem *>(watched);
        if (me->button() == Qt::LeftButton && item) {
            const int index = int(m_items.indexOf(item));
            if (index >= 0) {
                selectItem(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
