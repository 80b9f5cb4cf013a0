#include "library/TQLocalGridView.h"

#include <QWheelEvent>

TQLocalGridView::TQLocalGridView(bool uniform, QWidget *parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(uniform);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListView { background: rgb(40,40,40); border: none; }"));
}

void TQLocalGridView::setFlowLayout(QSize item, int lineSpacing, int interitemSpacing, int leftInset)
{
    // The list centres each item across its grid cell and puts it at the cell's top: the cell
    // carries both gaps, and the viewport moves left by the half gap before the first column.
    setSpacing(0);
    setGridSize(item + QSize(interitemSpacing, lineSpacing));
    setViewportMargins(leftInset - interitemSpacing / 2, 0, 0, 0);
}

int TQLocalGridView::contentHeight()
{
    if (!model() || model()->rowCount() == 0)
        return 0;
    doItemsLayout();
    return contentsSize().height();
}

bool TQLocalGridView::event(QEvent *event)
{
    // The inset left of the viewport scrolls with the wheel like the tiles beside it.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QListView::event(event);
}
