#pragma once
// The thin progress line of the player bar: a click seeks, hovering shows the song time there.
#include "player/bar/TQTimeTooltip.h"

#include <QWidget>
#include <atomic>

class QLabel;
class TQTimeVC;

class TQSongSliderDelegate
{
public:
    virtual ~TQSongSliderDelegate() = default;
    virtual void sliderMoved() = 0;
    // Where a click at `fraction` of the line lands, in seconds; negative when a click would
    // not seek (then the hover shows the share of songDuration).
    virtual double landingSeconds(double fraction) const
    {
        Q_UNUSED(fraction);
        return -1;
    }
};

class TQSongSlider : public QWidget, public NSPopoverDelegate
{
    Q_OBJECT
public:
    explicit TQSongSlider(QWidget *parent = nullptr);

    void setFloatValue(float value);
    float floatValue() const { return m_floatValue; }
    // May be called from the audio player's thread; only stores the number.
    void setDuration(qint64 seconds) { m_songDuration.store(seconds); }
    qint64 songDuration() const { return m_songDuration.load(); }
    void setDelegate(TQSongSliderDelegate *delegate) { m_delegate = delegate; }
    TQSongSliderDelegate *delegate() const { return m_delegate; }

    static QString timeStrFromDuration(qint64 seconds);

    QLabel *backgroundImageView() const { return m_backgroundImageView; }
    QLabel *leftImageView() const { return m_leftImageView; }
    QWidget *littleView() const { return m_tooltip.littleView(); }
    NSPopover *popover() const { return m_tooltip.popover(); }
    TQTimeVC *timeVC() const { return m_tooltip.timeVC(); }

    void popoverDidClose(NSPopover *) override {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void hoverAt(double x);
    void placeProgress();

    float m_floatValue = 0;
    std::atomic<qint64> m_songDuration{0};
    TQSongSliderDelegate *m_delegate = nullptr;
    QLabel *m_backgroundImageView = nullptr;
    QLabel *m_leftImageView = nullptr;
    TQTimeTooltip m_tooltip{this, this};
};
