/*
 * Paints an antialiased rounded rectangle over the whole view, or nothing while the colour is
 * invalid.
 */
#include "controls/TQCornerView.h"

#include <QPainter>

void TQCornerView::paintEvent(QPaintEvent *)
{
    if (!m_color.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
