/*
 * Draws the bar as two stretches that meet at the middle of the knob. drawBarInside stores the
 * bar's rectangle and drawKnob the knob's; the stretches are placed from both, so drawKnob draws
 * the bar again once it has the new position. The bar has to come before the knob, because an
 * image knob is not drawn without a bar width.
 */
#include "controls/slider/LRVSliderCell.h"

#include "controls/slider/Helpers.h"
#include "controls/slider/LRVSlider.h"

#include <QPainter>

LRVSliderCell::LRVSliderCell(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                             const QPixmap &barLeftAge, const QPixmap &barRightAge)
    : knobImage(knob)
    , barFillImage(barFill)
    , barFillBeforeKnobImage(barFillBeforeKnob)
    , barLeftAgeImage(barLeftAge)
    , barRightAgeImage(barRightAge)
{
}

void LRVSliderCell::setBarFillImage(const QPixmap &image)
{
    barFillImage = image;
    // A fill that is already set, by either setter, is left alone.
    if (barFillBeforeKnobImage.isNull())
        barFillBeforeKnobImage = image;
}

void LRVSliderCell::setBarFillBeforeKnobImage(const QPixmap &image)
{
    barFillBeforeKnobImage = image;
    if (barFillImage.isNull())
        barFillImage = image;
}

bool LRVSliderCell::hasNoImage() const
{
    return knobImage.isNull() && barFillImage.isNull() && barFillBeforeKnobImage.isNull() && barLeftAgeImage.isNull()
           && barRightAgeImage.isNull();
}

static QSizeF sizeOf(const QPixmap &p)
{
    // QSizeF() is -1 by -1, so a stretch whose fill image is null gets height -1 and
    // drawThreePartImage draws nothing for it, caps included.
    return p.isNull() ? QSizeF() : p.deviceIndependentSize();
}

QRectF LRVSliderCell::createBeforeKnobRect() const
{
    // Unset until a knob position is stored; the empty rectangle makes drawThreePartImage return
    // at once.
    if (!m_currentKnobRect)
        return QRectF(0, 0, 0, 0);
    // With a knob 20 by 20 at x 50 and a fill 6 high, this gives (0, 7, 60, 6).
    const QSizeF knob = sizeOf(knobImage);
    const qreal h = sizeOf(barFillBeforeKnobImage).height();
    return QRectF(0, knob.height() / 2 - h / 2, m_currentKnobRect->x() + knob.width() / 2, h);
}

QRectF LRVSliderCell::createAfterKnobRect() const
{
    if (!m_currentKnobRect)
        return QRectF(0, 0, 0, 0);
    const QSizeF knob = sizeOf(knobImage);
    const qreal h = sizeOf(barFillImage).height();
    // For the same knob, a fill 6 high and a bar 200 wide, the rest is (60, 7, 140, 6).
    const qreal x = m_currentKnobRect->x() + knob.width() / 2;
    const qreal barWidth = m_barRect ? m_barRect->width() : 0;
    return QRectF(x, knob.height() / 2 - h / 2, barWidth - x, h);
}

void LRVSliderCell::drawBarInside(QPainter *painter, const QRectF &rect, bool flipped)
{
    if (hasNoImage()) {
        NSSliderCell::drawBarInside(painter, rect, flipped);
        return;
    }
    m_barRect = rect;
    m_flipped = flipped;
    const LRVSlider *slider = controlView();
    const int value = slider ? slider->value() : 0;
    const int minimum = slider ? slider->minimum() : 0;
    const int maximum = slider ? slider->maximum() : 0;
    if (value != minimum)
        Helpers::drawThreePartImage(painter, createBeforeKnobRect(), barLeftAgeImage, barFillBeforeKnobImage,
                                    barFillBeforeKnobImage, m_flipped);
    if (value != maximum)
        Helpers::drawThreePartImage(painter, createAfterKnobRect(), barFillImage, barFillImage, barRightAgeImage,
                                    m_flipped);
}

void LRVSliderCell::drawKnob(QPainter *painter, const QRectF &knobRect)
{
    if (knobImage.isNull()) {
        NSSliderCell::drawKnob(painter, knobRect);
        return;
    }
    m_currentKnobRect = knobRect;
    // Again, so the two stretches split at the new knob position.
    if (m_barRect)
        drawBarInside(painter, *m_barRect, m_flipped);
    const qreal barWidth = m_barRect ? m_barRect->width() : 0;
    if (barWidth <= 0)
        return; // nothing to place the knob against yet
    const qreal w = knobImage.deviceIndependentSize().width();
    // A knob image wider than its rectangle is moved left in proportion to x: bar 200, image 30,
    // rectangle 20 and x 100 give 100 * 190 / 200 = 95.
    const qreal x = knobRect.x() * (barWidth - (w - knobRect.width())) / barWidth;
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    painter->drawPixmap(QPointF(x, knobRect.y()), knobImage);
    painter->restore();
}
