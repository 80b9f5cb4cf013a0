#pragma once
// A grid of tiles in a vertical scroll area: the grid takes the area's width and as much height
// as its items need; the scroller stays out of sight, the wheel still scrolls.
#include "home/TQCollectionGrid.h"

#include <QScrollArea>

class TQTileScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit TQTileScrollView(QWidget *parent = nullptr);
    TQCollectionGrid *grid() const { return m_grid; }
    // Reloads the grid and sizes it to its items.
    void reloadData();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQCollectionGrid *m_grid = nullptr;
};
