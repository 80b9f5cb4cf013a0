/*
 * Works out the two bar pieces on either side of the knob and draws the bar split there.
 * drawKnob() stores the knob's place first; both rectangles are then derived from it.
 */
#include "player/idle/TQSliderCell.h"


namespace {
QSizeF sizeOf(const QPixmap &p)
{
    return p.isNull() ? QSizeF() : p.deviceIndependentSize();
}
} // namespace

TQSliderCell::TQSliderCell(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                           const QPixmap &barLeftAge, const QPixmap &barRightAge, bool isVer)
    : LRVSliderCell(knob, barFill, barFillBeforeKnob, barLeftAge, barRightAge)
    , m_isVer(isVer)
{
}

QRectF TQSliderCell::createBeforeKnobRect() const
{
    const qreal h = sizeOf(barFillBeforeKnobImage).height();
    if (m_isVer)
        return QRectF(0, 0, h, 100);
    const QSizeF knob = sizeOf(knobImage);
    return QRectF(3, knob.height() / 2 - h / 2, currentKnobRect().value_or(QRectF()).x() + knob.width() / 2, h);
}

QRectF TQSliderCell::createAfterKnobRect() const
{
    const qreal h = sizeOf(barFillImage).height();
    if (m_isVer)
        return QRectF(0, 100, h, 100);
    const QSizeF knob = sizeOf(knobImage);
    const qreal x = currentKnobRect().value_or(QRectF()).x() + knob.width() / 2;
    // Takes what is left of the bar: a knob 20 wide at x 90 on a bar 200 wide gives a piece from
    // 100 that is 100 wide.
    return QRectF(x, knob.height() / 2 - h / 2, barRect().value_or(QRectF()).width() - x, h);
}

void TQSliderCell::drawKnob(QPainter *painter, const QRectF &knobRect)
{
    if (knobImage.isNull()) {
        NSSliderCell::drawKnob(painter, knobRect);
        return;
    }
    // The knob is not painted: it only moves the split of the bar.
    setCurrentKnobRect(QRectF(knobRect.topLeft(), QSizeF(0.1, 0.1)));
    // Must follow the stored knob rectangle, or the split would be drawn at the knob's previous
    // place.
    drawBarInside(painter, barRect().value_or(QRectF()), flipped());
}
