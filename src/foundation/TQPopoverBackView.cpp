/*
 * Fills the widget's whole rectangle with one flat grey on every paint.
 */
#include "foundation/TQPopoverBackView.h"
#include <QPainter>

TQPopoverBackView::TQPopoverBackView(const QRect &frame, QWidget *parent) : TQBaseView(frame, parent)
{
}

void TQPopoverBackView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(59, 59, 59));
}
