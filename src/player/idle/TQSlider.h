// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A slider whose bar its TQSliderCell draws from images; a horizontal one shows the song time
// under the pointer in the grey tooltip, like the seek bar.
#include "controls/slider/LRVSlider.h"
#include "player/bar/TQTimeTooltip.h"

class TQSliderCell;

class TQSlider : public LRVSlider, public NSPopoverDelegate
{
    Q_OBJECT
public:
    TQSlider(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob, const QPixmap &barLeftAge,
             const QPixmap &barRightAge, bool isVer, QWidget *parent = nullptr);

    void setDuration(qint64 seconds) { m_songDuration = seconds; }
    qint64 songDuration() const { return m_songDuration; }
    bool isVer() const { return m_isVer; }
    static QString timeStrFromDuration(qint64 seconds);

    // The cell; the image accessors of the base read and write its images.
    TQSliderCell *sliderCell() const { return m_sliderCell; }

    QWidget *littleView() const { return m_tooltip.littleView(); }
    NSPopover *popover() const { return m_tooltip.popover(); }
    TQTimeVC *timeVC() const { return m_tooltip.timeVC(); }

    void popoverDidClose(NSPopover *) override {}

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hoverAt(double x);

    TQSliderCell *m_sliderCell = nullptr; // owned by the slider as its cell
    bool m_isVer = false;
    qint64 m_songDuration = 0;
    TQTimeTooltip m_tooltip{this, this};
};
