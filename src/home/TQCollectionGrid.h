#pragma once
// A flow grid of equal items (the collection views of the home rows and album pages): items
// flow in lines (vertical) or columns (horizontal), are made through registered identifiers and
// reused on every reload; a click selects the item and tells the owner.
#include "home/TQCollectionItem.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <functional>

class TQViewsInSight;

class TQCollectionGrid : public QWidget
{
    Q_OBJECT
public:
    enum class Direction { Vertical, Horizontal };
    using Factory = std::function<TQCollectionItem *()>;

    explicit TQCollectionGrid(QWidget *parent = nullptr);

    void setDirection(Direction d);
    void setItemSize(const QSize &size);
    QSize itemSize() const { return m_itemSize; }
    void setMinimumLineSpacing(int spacing) { m_lineSpacing = spacing; }
    void setMinimumInteritemSpacing(int spacing) { m_interSpacing = spacing; }
    void setBackgroundColor(const QColor &color);
    // Not selectable: a press goes to the item itself, the grid does not take it.
    void setSelectable(bool on) { m_selectable = on; }
    // Only the items in sight (through every enclosing view) exist as views; the others are made
    // when they come into sight or are asked for by itemAt, and those gone out of sight are
    // reused. For grids filled from a reply of any length.
    void setMakesItemsInSight(bool on);
    // The items that exist as views now.
    int liveItemCount() const;

    void registerClass(const QString &identifier, Factory factory);
    // A pooled item of that identifier or a new one; meant for the item callback.
    TQCollectionItem *makeItemWithIdentifier(const QString &identifier);

    std::function<int()> numberOfItems;
    std::function<TQCollectionItem *(int index)> itemAtIndex;
    // The indexes selected after a click (the clicked one last).
    std::function<void(const QList<int> &selected)> didSelectItems;

    // One kind of item: `fill` shows entry i in a pooled item; a click hands the clicked index to
    // `clicked`, the selection cleared first unless the owner keeps it.
    template <class Item>
    void setItems(const QString &identifier, std::function<int()> count, std::function<void(Item *, int)> fill,
                  std::function<void(int)> clicked, bool keepSelection = false)
    {
        registerClass(identifier, [] { return new Item; });
        numberOfItems = std::move(count);
        itemAtIndex = [this, identifier, fill](int i) -> TQCollectionItem * {
            auto *item = static_cast<Item *>(makeItemWithIdentifier(identifier));
            fill(item, i);
            return item;
        };
        didSelectItems = [this, clicked, keepSelection](const QList<int> &selected) {
            if (!keepSelection)
                deselectAll();
            if (!selected.isEmpty())
                clicked(selected.last());
        };
    }

    void reloadData();
    int itemCount() const;
    // The item showing entry `index`, made (and placed) now if it did not exist.
    TQCollectionItem *itemAt(int index) const;
    QRect frameOfItem(int index) const;
    QList<int> selectionIndexes() const { return m_selection; }
    void deselectAll() { m_selection.clear(); }
    // Clicks an item as the pointer would.
    void selectItem(int index);
    // Height (vertical flow) or width (horizontal flow) that all items need.
    int contentExtent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();
    int perLine() const;
    // The first and last item a rectangle of the grid may show.
    QPair<int, int> itemsIn(const QRect &rect) const;
    TQCollectionItem *takeItem(int index);
    void recycle(TQCollectionItem *item);

    Direction m_direction = Direction::Vertical;
    QSize m_itemSize{100, 100};
    int m_lineSpacing = 10;
    int m_interSpacing = 10;
    bool m_selectable = true;
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<TQCollectionItem *>> m_pool;
    QList<TQCollectionItem *> m_items;
    QList<int> m_selection;
    TQViewsInSight *m_sight = nullptr; // only while items are made in sight
};
