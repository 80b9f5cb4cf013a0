#pragma once
// The tile grids of the local library: fixed-size cells laid out left to right and wrapped at
// the view's width, on the dark background, with hover and no lasting selection. The vertical
// scroller is never shown; the wheel still scrolls.
#include <QListView>

class TQLocalGridView : public QListView
{
    Q_OBJECT
public:
    // `uniform`: every cell has the delegate's one size (a faster layout for large grids).
    explicit TQLocalGridView(bool uniform, QWidget *parent = nullptr);

    // Items of one size with at least `interitemSpacing` between them in a line, `lineSpacing`
    // between lines and the first column `leftInset` from the view's left edge.
    void setFlowLayout(QSize item, int lineSpacing, int interitemSpacing, int leftInset);

    // The rectangle of a row's cell in viewport coordinates (tests click through it).
    QRect cellRect(int row) const { return visualRect(model()->index(row, 0)); }
    // The height of all lines at the view's present width.
    int contentHeight();

protected:
    bool event(QEvent *event) override;
};
