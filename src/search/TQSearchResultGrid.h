#pragma once
// The scrolling grid of a search tab: a flow grid of equal tiles in a scroll area whose
// scroller is out of sight. The clicked tile stays selected: clicking it again opens nothing
// until another tile has been chosen or new results came.
#include "home/TQCollectionGrid.h"

#include <QMargins>

class QScrollArea;

class TQSearchResultGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchResultGrid(QWidget *parent = nullptr);

    TQCollectionGrid *grid() const { return m_grid; }
    QScrollArea *scrollView() const { return m_scroll; }
    // The scroll area's place in this view: left, top and right insets (a negative right one
    // reaches past the edge).
    void setInsets(int left, int top, int right);

    template <class Item>
    void setItems(const QString &identifier, std::function<int()> count, std::function<void(Item *, int)> fill,
                  std::function<void(int)> opened)
    {
        m_grid->setItems<Item>(
            identifier, std::move(count), std::move(fill),
            [this, opened](int i) {
                if (i == m_selected)
                    return;
                m_selected = i;
                opened(i);
            },
            true);
    }
    // New contents: the grid is filled again and nothing is selected.
    void reloadData();
    // Clicks a tile as the pointer would.
    void click(int index) { m_grid->selectItem(index); }
    int selected() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutGrid();

    QScrollArea *m_scroll = nullptr;
    TQCollectionGrid *m_grid = nullptr;
    int m_left = 32, m_top = 0, m_right = 17;
    int m_selected = -1;
};
