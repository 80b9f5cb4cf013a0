/*
 * Sets up a slider drawn by an image cell and, when it is horizontal, turns the pointer's place
 * over the bar into a song time for the tooltip. Entering and moving both go through hoverAt();
 * leaving closes the tooltip.
 */
#include "player/idle/TQSlider.h"

#include "player/bar/TQSongSlider.h"
#include "player/idle/TQSliderCell.h"

#include <QEnterEvent>
#include <QMouseEvent>

TQSlider::TQSlider(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                   const QPixmap &barLeftAge, const QPixmap &barRightAge, bool isVer, QWidget *parent)
    : LRVSlider(parent)
    , m_isVer(isVer)
{
    auto cell = std::make_unique<TQSliderCell>(knob, barFill, barFillBeforeKnob, barLeftAge, barRightAge, isVer);
    // Taken before the move, which leaves the local pointer null.
    m_sliderCell = cell.get();
    setCell(std::move(cell));
    setOrientation(isVer ? Qt::Vertical : Qt::Horizontal);
    // Only a horizontal slider shows the time under the pointer.
    setMouseTracking(!isVer);
}

QString TQSlider::timeStrFromDuration(qint64 seconds)
{
    return TQSongSlider::timeStrFromDuration(seconds);
}

void TQSlider::enterEvent(QEnterEvent *event)
{
    LRVSlider::enterEvent(event);
    if (!m_isVer)
        hoverAt(event->position().x());
}

void TQSlider::mouseMoveEvent(QMouseEvent *event)
{
    LRVSlider::mouseMoveEvent(event);
    if (!m_isVer)
        hoverAt(event->position().x());
}

void TQSlider::leaveEvent(QEvent *event)
{
    LRVSlider::leaveEvent(event);
    m_tooltip.close();
}

void TQSlider::hoverAt(double x)
{
    const int w = width();
    // The outer 3 pixels at each end show no time. Passing this test also means w is above 6, so
    // the division below is by a positive number.
    if (x <= 3 || x > w - 3) {
        m_tooltip.close();
        return;
    }
    // In a slider 106 wide, x 53 is (53 - 3) / 100 of the bar, so a 200 second song shows 100
    // seconds.
    const qint64 seconds = qint64(double(m_songDuration) * (x - 3) / double(w - 6));
    m_tooltip.showAt(timeStrFromDuration(seconds), int(x), 5);
}
