/*
 * Turns a list of path elements into a Qt path, and draws a bar from three images, each stretched
 * to the full height and the centre also to the width the caps leave.
 */
#include "controls/slider/Helpers.h"

#include <QPainter>

std::optional<QPainterPath> Helpers::CGPathFromNSBezierPath(const NSBezierPath &nsPath)
{
    const int n = nsPath.elementCount();
    if (n == 0)
        return std::nullopt;
    QPainterPath path;
    bool closed = false;
    for (int i = 0; i < n; ++i) {
        const NSBezierPath::Element &e = nsPath.elementAt(i);
        switch (e.type) {
        case NSBezierPath::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case NSBezierPath::LineTo:
            path.lineTo(e.points[0]);
            break;
        case NSBezierPath::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case NSBezierPath::ClosePath:
            path.closeSubpath();
            closed = true;
            break;
        }
    }
    // One close element anywhere is enough to skip this.
    if (!closed)
        path.closeSubpath();
    return path;
}

void Helpers::drawThreePartImage(QPainter *painter, const QRectF &rect, const QPixmap &startCap,
                                 const QPixmap &centerFill, const QPixmap &endCap, bool flipped)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter->save();
    // Set afresh so that the caller's opacity and mode have no effect; restore() gives both back.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    if (flipped) {
        // Images keep their upright look in a flipped view.
        painter->translate(0, rect.top() * 2 + rect.height());
        // With the translation, y becomes 2 * top + height - y, so the rectangle maps onto itself:
        // for top 10 and height 20, 10 becomes 30 and 30 becomes 10.
        painter->scale(1, -1);
    }
    // The start cap takes its width first: caps 8 and 6 in a rectangle 10 wide get 8 and 2, with
    // no centre. The end cap is then squeezed whole into its 2, not cropped.
    const qreal startW = startCap.isNull() ? 0 : qMin(startCap.deviceIndependentSize().width(), rect.width());
    const qreal endW = endCap.isNull() ? 0 : qMin(endCap.deviceIndependentSize().width(), rect.width() - startW);
    if (!startCap.isNull())
        painter->drawPixmap(QRectF(rect.left(), rect.top(), startW, rect.height()), startCap, startCap.rect());
    if (!centerFill.isNull() && rect.width() - startW - endW > 0)
        painter->drawPixmap(QRectF(rect.left() + startW, rect.top(), rect.width() - startW - endW, rect.height()),
                            centerFill, centerFill.rect());
    if (!endCap.isNull())
        painter->drawPixmap(QRectF(rect.right() - endW, rect.top(), endW, rect.height()), endCap, endCap.rect());
    painter->restore();
}
