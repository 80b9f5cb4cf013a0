#pragma once
// The cell a slider draws through; the plain one draws the standard bar and knob.
#include <QRectF>

class QPainter;
class LRVSlider;

class NSSliderCell
{
public:
    virtual ~NSSliderCell() = default;

    virtual void drawBarInside(QPainter *painter, const QRectF &rect, bool flipped);
    virtual void drawKnob(QPainter *painter, const QRectF &knobRect);

    // The slider that owns the cell, set by it.
    LRVSlider *controlView() const { return m_controlView; }
    void setControlView(LRVSlider *view) { m_controlView = view; }

private:
    LRVSlider *m_controlView = nullptr;
};
