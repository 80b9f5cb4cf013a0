/*
 * Keeps an ordered list of part widgets and places them under one another inside a single content
 * widget. Adding a part, changing a height, reloading and resizing the area end in relayout(),
 * which walks the list in insertion order and sizes the content widget to the total, so that is
 * what the area can scroll over.
 */
#include "catalogue/TQGridScrollView.h"

#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"

TQGridScrollView::TQGridScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content = new QWidget;
    ViewLayer::setBackgroundColor(m_content, QColor(40, 40, 40));
    ViewLayer::setBackgroundColor(viewport(), QColor(40, 40, 40));
    setWidget(m_content);
}

void TQGridScrollView::addPart(QWidget *part, int height, const QMargins &margins)
{
    part->setParent(m_content);
    m_parts.append(Part{part, height, margins});
    part->show();
    relayout();
}

void TQGridScrollView::setPartHeight(QWidget *part, int height)
{
    for (Part &p : m_parts)
        if (p.view == part)
            p.height = height;
    relayout();
}

void TQGridScrollView::clearParts()
{
    for (const Part &p : std::as_const(m_parts))
        p.view->hide();
    m_parts.clear();
    m_content->resize(viewport()->width(), 1);
}

void TQGridScrollView::reloadData()
{
    for (const Part &p : std::as_const(m_parts))
        if (auto *grid = qobject_cast<TQCollectionGrid *>(p.view))
            grid->reloadData();
    relayout();
}

void TQGridScrollView::relayout()
{
    const int w = viewport()->width();
    int y = 0;
    for (const Part &p : std::as_const(m_parts)) {
        // isHidden() is true only for a part that was itself hidden, so parts keep their place
        // while the whole area is not yet on screen.
        if (p.view->isHidden())
            continue;
        const int pw = qMax(0, w - p.margins.left() - p.margins.right());
        y += p.margins.top();
        int h = p.height;
        if (auto *grid = qobject_cast<TQCollectionGrid *>(p.view)) {
            // The grid gets its final width before its extent is read, because the height it needs
            // depends on that width.
            grid->resize(pw, qMax(1, grid->height()));
            h = grid->contentExtent();
        } else if (h == 0) {
            h = p.view->height();
        }
        p.view->setGeometry(p.margins.left(), y, pw, qMax(h, 0));
        // With heights 270 and 50 and a top margin of 10 on the first part, the second starts at
        // 280 and the content ends at 330.
        y += qMax(h, 0) + p.margins.bottom();
    }
    m_content->resize(w, qMax(y, 1));
}

void TQGridScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}
