#pragma once
// A vertical scroll area of parts stacked top to bottom (headers, grids, lists); a grid takes the
// height its items need at the area's width. The scroll bar is never shown; the wheel scrolls.
#include <QMargins>
#include <QScrollArea>

class TQCollectionGrid;

class TQGridScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit TQGridScrollView(QWidget *parent = nullptr);

    // `height` 0: the part's own height at layout time (grids: what their items need).
    void addPart(QWidget *part, int height = 0, const QMargins &margins = {});
    void setPartHeight(QWidget *part, int height);
    // Takes every part out (the parts are hidden, not deleted).
    void clearParts();
    // Reloads every grid, then lays the parts out again.
    void reloadData();
    void relayout();
    QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Part
    {
        QWidget *view;
        int height;
        QMargins margins;
    };
    QWidget *m_content = nullptr;
    QList<Part> m_parts;
};
