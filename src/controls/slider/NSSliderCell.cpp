/*
 * Passes drawing back to the slider that owns the cell, and draws nothing until setControlView
 * names one.
 */
#include "controls/slider/NSSliderCell.h"

#include "controls/slider/LRVSlider.h"

void NSSliderCell::drawBarInside(QPainter *painter, const QRectF &, bool)
{
    if (m_controlView)
        m_controlView->drawStandardBar(painter);
}

void NSSliderCell::drawKnob(QPainter *painter, const QRectF &)
{
    if (m_controlView)
        m_controlView->drawStandardKnob(painter);
}
