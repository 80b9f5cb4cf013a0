#pragma once
// The slider cell that draws the knob and the bar from images: a left cap, a fill before the
// knob, a fill after it and a right cap. With no image at all it draws the standard slider.
#include "controls/slider/NSSliderCell.h"

#include <QPixmap>
#include <optional>

class LRVSliderCell : public NSSliderCell
{
public:
    LRVSliderCell() = default;
    LRVSliderCell(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                  const QPixmap &barLeftAge, const QPixmap &barRightAge);

    QPixmap knobImage;
    QPixmap barFillImage;
    QPixmap barFillBeforeKnobImage;
    QPixmap barLeftAgeImage;
    QPixmap barRightAgeImage;

    // Each also fills the other fill image while that one is unset.
    void setBarFillImage(const QPixmap &image);
    void setBarFillBeforeKnobImage(const QPixmap &image);

    // Where the two stretches of the bar go; a cell with other proportions gives its own.
    virtual QRectF createBeforeKnobRect() const;
    virtual QRectF createAfterKnobRect() const;

    void drawBarInside(QPainter *painter, const QRectF &rect, bool flipped) override;
    void drawKnob(QPainter *painter, const QRectF &knobRect) override;

    std::optional<QRectF> currentKnobRect() const { return m_currentKnobRect; }
    std::optional<QRectF> barRect() const { return m_barRect; }
    bool flipped() const { return m_flipped; }

protected:
    bool hasNoImage() const;
    void setCurrentKnobRect(const QRectF &rect) { m_currentKnobRect = rect; }

private:
    std::optional<QRectF> m_currentKnobRect;
    std::optional<QRectF> m_barRect;
    bool m_flipped = false;
};
