/*
 * Draws a slider's bar from images as two parts that meet around the knob's position, and leaves
 * the knob itself unpainted. The bar pass stores its rectangle and flip flag; the knob pass stores
 * the knob's position and runs the bar pass again with them, so a bar pass has to come first. With
 * no images at all, the bar is drawn by NSSliderCell.
 */
#include "player/bar/TQSliderCell.h"

#include "controls/slider/Helpers.h"
#include "controls/slider/LRVSlider.h"

namespace {
QSizeF sizeOf(const QPixmap &p)
{
    // Measured in logical units: a pixmap 40 pixels high with a device pixel ratio of 2 counts as
    // 20.
    return p.isNull() ? QSizeF() : p.deviceIndependentSize();
}
} // namespace

TQSliderCell::TQSliderCell(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                           const QPixmap &barLeftAge, const QPixmap &barRightAge, bool isVer)
    : LRVSliderCell(knob, barFill, barFillBeforeKnob, barLeftAge, barRightAge)
    , m_isVer(isVer)
{
}

bool TQSliderCell::hasNoImage() const
{
    return knobImage.isNull() && barFillImage.isNull() && barFillBeforeKnobImage.isNull() && barLeftAgeImage.isNull()
           && barRightAgeImage.isNull();
}

// With a 20 by 20 knob image, a bar image 4 high and the knob at x 50, the horizontal result is x
// 3, y 8, width 60, height 4.
QRectF TQSliderCell::createBeforeKnobRect() const
{
    const qreal h = sizeOf(barFillBeforeKnobImage).height();
    if (m_isVer)
        return QRectF(0, 0, h, 100);
    const QSizeF knob = sizeOf(knobImage);
    return QRectF(3, knob.height() / 2 - h / 2, m_currentKnobRect.x() + knob.width() / 2, h);
}

QRectF TQSliderCell::createAfterKnobRect() const
{
    const qreal h = sizeOf(barFillImage).height();
    if (m_isVer)
        return QRectF(0, 100, h, 100);
    // The size comes from the image, since the stored knob rectangle is only 0.1 wide and serves
    // for its position.
    const QSizeF knob = sizeOf(knobImage);
    const qreal x = m_currentKnobRect.x() + knob.width() / 2;
    return QRectF(x, knob.height() / 2 - h / 2, m_barRect.width() - x, h);
}

void TQSliderCell::drawBarInside(QPainter *painter, const QRectF &rect, bool flipped)
{
    if (hasNoImage()) {
        NSSliderCell::drawBarInside(painter, rect, flipped);
        return;
    }
    m_barRect = rect;
    m_flipped = flipped;
    const LRVSlider *slider = controlView();
    if (!slider)
        return;
    // At the minimum the part before the knob is left out, at the maximum the part after it; in
    // between both are drawn.
    if (slider->value() != slider->minimum())
        Helpers::drawThreePartImage(painter, createBeforeKnobRect(), barLeftAgeImage, barFillBeforeKnobImage,
                                    barFillBeforeKnobImage, m_flipped);
    if (slider->value() != slider->maximum())
        Helpers::drawThreePartImage(painter, createAfterKnobRect(), barFillImage, barFillImage, barRightAgeImage,
                                    m_flipped);
}

void TQSliderCell::drawKnob(QPainter *painter, const QRectF &knobRect)
{
    if (knobImage.isNull()) {
        NSSliderCell::drawKnob(painter, knobRect);
        return;
    }
    // The knob is not painted: it only moves the split of the bar.
    m_currentKnobRect = QRectF(knobRect.topLeft(), QSizeF(0.1, 0.1));
    drawBarInside(painter, m_barRect, m_flipped);
}
