#pragma once
// Drawing helpers of the image slider.
#include "controls/slider/NSBezierPath.h"

#include <QPainterPath>
#include <QPixmap>
#include <optional>

class QPainter;

class Helpers
{
public:
    // The graphics path of a Bezier path, closed at its end unless it closes a subpath itself;
    // nothing for a path without elements.
    static std::optional<QPainterPath> CGPathFromNSBezierPath(const NSBezierPath &nsPath);

    // Draws a horizontal three-part image: the caps at their own widths at the two ends, the
    // centre stretched between them. A null image draws nothing in its place.
    static void drawThreePartImage(QPainter *painter, const QRectF &rect, const QPixmap &startCap,
                                   const QPixmap &centerFill, const QPixmap &endCap, bool flipped);
};
