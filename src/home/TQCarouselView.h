#pragma once
// A horizontal strip of item pictures in one line with the current item centred, that wraps
// around: after the last item comes the first again, both ways, so a few items fill a wide strip
// by coming round again. It pages by whole items when dragged, can centre a clicked item, and
// scrolls to an index on request (animated or not).
//
// The strip draws its pictures itself, and only the part of it inside its parent: a turn redraws
// that part a few times a second and nothing else.
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

class TQCarouselView : public QWidget
{
    Q_OBJECT
public:
    explicit TQCarouselView(QWidget *parent = nullptr);
    ~TQCarouselView() override;

    std::function<int()> numberOfItems;
    // An item's picture, drawn stretched over its place; null leaves the place empty.
    std::function<QPixmap(int index)> imageForItem;
    std::function<void(int index)> didSelectItem;

    // The spacing unit: one item's place, gap included.
    void setItemWidth(double width);
    double itemWidth() const { return m_itemWidth; }
    // The size of each item's picture, centred in its place, at the strip's top.
    void setItemSize(const QSize &size);
    QSize itemSize() const { return m_itemSize; }
    void setCenterItemWhenSelected(bool on) { m_centerWhenSelected = on; }
    void setBackgroundColor(const QColor &color);
    static constexpr int kScrollMs = 300;
    // A turn's frames, evenly spaced, the last at the turn's end: as many as a slide of one item
    // needs to look like a slide, no more (20 a second).
    static constexpr int kFramesPerTurn = 6;
    static constexpr int kFrameMs = kScrollMs / kFramesPerTurn;

    void reloadData();
    // Draws the places that show this item again (its picture came).
    void reloadItem(int index);
    int numberOfItemsShown() const { return m_count; }
    // The item at the centre (where a running scroll ends); -1 with no items.
    int currentItemIndex() const;
    // Indexes out of range wrap to the other end. A strip nobody can see moves at once.
    void scrollToItemAtIndex(int index, bool animated);
    bool isScrolling() const { return m_frames.isActive(); }
    // Shown in a window on screen and not covered by what lies over it.
    bool isSeen() const;
    // The items drawn in the part of the strip in sight, with their places (an item may show at
    // several places).
    QList<std::pair<int, QRect>> itemsShown() const;
    // The part of the strip in sight: inside its parent.
    QRect partInSight() const;

signals:
    void scrollEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int wrapIndex(long long i) const;
    double wrappedDelta(double d) const;
    void setOffset(double offset);
    void stopScrolling();
    void frame();
    // Place k stands (k - offset) items right of the centre and shows item k wrapped.
    QRect placeRect(long long k) const;
    std::pair<long long, long long> placesIn(const QRect &r) const;
    int itemAtPoint(const QPoint &p) const;

    int m_count = 0;
    double m_offset = 0; // in items
    double m_target = 0;
    double m_itemWidth = 100;
    QSize m_itemSize{100, 100};
    QColor m_background{40, 40, 40};
    bool m_centerWhenSelected = true;
    // The running turn: from m_from to m_target over kScrollMs.
    QTimer m_frames;
    QElapsedTimer m_turn;
    double m_from = 0;
    QPoint m_pressPos;
    double m_pressOffset = 0;
    bool m_dragging = false;
    bool m_pressed = false;
};
