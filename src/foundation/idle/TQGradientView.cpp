/*
 * Paints a horizontal fade between opaque black and full transparency across the widget, with the
 * side of the black end fixed at construction.
 */
#include "foundation/idle/TQGradientView.h"
#include "foundation/idle/ViewGeometry.h"
#include <QLinearGradient>
#include <QPainter>

TQGradientView::TQGradientView(bool isLeft, QWidget *parent) : QWidget(parent), m_isLeft(isLeft)
{
}

void TQGradientView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // One gradient that follows the view's size, drawn afresh at each paint.
    const QRectF r(0, 0, ViewGeometry::width(this), ViewGeometry::height(this));
    // Both ends lie on the top edge, so the colour changes only along x.
    QLinearGradient g(r.topLeft(), r.topRight());
    const QColor black(0, 0, 0);
    // Black with zero alpha, so only the opacity changes along the fade.
    const QColor clear(0, 0, 0, 0);
    g.setColorAt(0, m_isLeft ? black : clear);
    g.setColorAt(1, m_isLeft ? clear : black);
    QPainter p(this);
    p.fillRect(r, g);
}
