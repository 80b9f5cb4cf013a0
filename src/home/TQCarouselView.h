#pragma once
// A horizontal strip of item views in one line with the current item centred, that wraps
// around: after the last item comes the first again, both ways. It pages by whole items when
// dragged, can centre a clicked item, and scrolls to an index on request (animated or not).
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class TQCarouselView : public QWidget
{
    Q_OBJECT
public:
    explicit TQCarouselView(QWidget *parent = nullptr);
    ~TQCarouselView() override;

    std::function<int()> numberOfItems;
    // The view for an item; `reusing` is a view handed back for reuse, or null.
    std::function<QWidget *(int index, QWidget *reusing)> viewForItem;
    std::function<void(int index)> didSelectItem;

    void setItemWidth(double width) { m_itemWidth = width; relayout(); }
    double itemWidth() const { return m_itemWidth; }
    void setCenterItemWhenSelected(bool on) { m_centerWhenSelected = on; }
    void setBackgroundColor(const QColor &color);
    static constexpr int kScrollMs = 300;

    void reloadData();
    int numberOfItemsShown() const { return m_count; }
    // The item at the centre (where a running scroll ends); -1 with no items.
    int currentItemIndex() const;
    // Indexes out of range wrap to the other end. A strip nobody can see moves at once.
    void scrollToItemAtIndex(int index, bool animated);
    bool isScrolling() const;
    // Shown in a window on screen and not covered by what lies over it.
    bool isSeen() const;
    // The views shown now, by item index.
    QHash<int, QWidget *> visibleViews() const { return m_visible; }

signals:
    void scrollEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int wrapIndex(double i) const;
    double wrappedDelta(double d) const;
    void setOffset(double offset);
    void relayout();
    int itemAtPoint(const QPoint &p) const;

    int m_count = 0;
    double m_offset = 0; // in items
    double m_target = 0;
    double m_itemWidth = 100;
    bool m_centerWhenSelected = true;
    QVariantAnimation *m_animation = nullptr;
    QHash<int, QWidget *> m_visible;
    QList<QWidget *> m_pool;
    QPoint m_pressPos;
    double m_pressOffset = 0;
    bool m_dragging = false;
    bool m_pressed = false;
};
