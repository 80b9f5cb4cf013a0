// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// The image slider's cell: the bar is two three-part images split where the knob stands; the
// knob image only places the split. With no image at all it draws the standard slider.
#include "controls/slider/LRVSliderCell.h"

class TQSliderCell : public LRVSliderCell
{
public:
    TQSliderCell(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                 const QPixmap &barLeftAge, const QPixmap &barRightAge, bool isVer);

    bool isVer() const { return m_isVer; }
    void setIsVer(bool on) { m_isVer = on; }

    QRectF createBeforeKnobRect() const override;
    QRectF createAfterKnobRect() const override;

    void drawKnob(QPainter *painter, const QRectF &knobRect) override;

private:
    bool m_isVer = false;
};
