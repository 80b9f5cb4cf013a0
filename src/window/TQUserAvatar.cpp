/*
 * Crops pictures to an ellipse filling the label, and passes hover and clicks to two optional
 * callbacks.
 */
#include "window/TQUserAvatar.h"

#include <QPainter>
#include <QPainterPath>

TQUserAvatar::TQUserAvatar(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("TQUserAvatar"));
}

void TQUserAvatar::setImage(const QPixmap &image)
{
    // A pixmap of empty size cannot be painted on, so a label without a size gets a 64 by 64
    // picture.
    const QSize s = size().isEmpty() ? QSize(64, 64) : size();
    QPixmap round(s);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, s.width(), s.height()));
    p.setClipPath(path);
    p.drawPixmap(QRect(QPoint(0, 0), s), image);
    p.end();
    setPixmap(round);
}

void TQUserAvatar::pointerEntered()
{
    // Several enters without a leave between them report true once; pointerExited() arms the flag
    // again.
    if (m_isFirst && m_showInfo)
        m_showInfo(true);
    m_isFirst = false;
}

void TQUserAvatar::pointerExited()
{
    if (m_showInfo)
        m_showInfo(false);
    m_isFirst = true;
}

void TQUserAvatar::enterEvent(QEnterEvent *)
{
    pointerEntered();
}

void TQUserAvatar::leaveEvent(QEvent *)
{
    pointerExited();
}

void TQUserAvatar::mouseReleaseEvent(QMouseEvent *)
{
    if (m_taped)
        m_taped(true);
}
