#pragma once
// The tile grids of the local library: fixed-size cells laid out left to right and wrapped at
// the view's width, on the dark background, with hover and no lasting selection.
#include <QListView>

class TQLocalGridView : public QListView
{
    Q_OBJECT
public:
    // `uniform`: every cell has the delegate's one size (a faster layout for large grids).
    explicit TQLocalGridView(bool uniform, QWidget *parent = nullptr);

    // The rectangle of a row's cell in viewport coordinates (tests click through it).
    QRect cellRect(int row) const { return visualRect(model()->index(row, 0)); }
};
