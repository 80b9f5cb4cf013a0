/*
 * Turns play button clicks and slider presses into delegate calls, while progressMove() lets the
 * owner move the slider silently. Positions are fractions from 0 to 1 for callers and whole steps
 * inside the slider.
 */
#include "window/idle/TQPlayView.h"

#include "controls/TQButton.h"
#include "foundation/ViewLayer.h"
#include "window/WindowLog.h"
#include "window/idle/PlayerDelegate.h"

#include <QDebug>
#include <QSlider>

namespace {
constexpr int kSteps = 1000; // the slider's 0..1 in integer steps
constexpr int kButtonSize = 20;
} // namespace

TQPlayView::TQPlayView(const QRect &frame, QWidget *parent) : TQView(frame, parent)
{
    ViewLayer::setBackgroundColor(this, Qt::white);
    m_playButton = TQButton::buttonWithImage(
        QStringLiteral("play"), this, [this](TQButton *) { play(); }, false);
    m_playButton->setParent(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, kSteps);
    // The value goes out on the press itself; drags and double clicks send nothing more.
    connect(m_slider, &QSlider::sliderPressed, this, &TQPlayView::sliderAction);
    // A click beside the handle can arrive as a page step without sliderPressed, so both page
    // actions report too.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            sliderAction();
    });
    // Places the children at once; the null event skips the base handler.
    resizeEvent(nullptr);
}

void TQPlayView::resizeEvent(QResizeEvent *event)
{
    if (event)
        TQView::resizeEvent(event);
    m_playButton->setGeometry(20, (height() - kButtonSize) / 2, kButtonSize, kButtonSize);
    // right() is the last pixel inside the button, hence the 1: 39 + 1 + 5 = 45. At width 300 the
    // slider is 205 wide; below 95 it stays at 0.
    const int left = m_playButton->geometry().right() + 1 + 5;
    const int h = m_slider->sizeHint().height();
    m_slider->setGeometry(left, (height() - h) / 2, qMax(0, width() - 50 - left), h);
}

void TQPlayView::play()
{
    // Toggled first, so the delegate receives the new state.
    m_playButton->setSelected(!m_playButton->selected());
    if (m_delegate)
        m_delegate->pressed(m_playButton->selected());
}

void TQPlayView::progressMove(float value)
{
    const QSignalBlocker quiet(m_slider);
    // Out-of-range values are clamped: 1.5 lands on step 1000.
    m_slider->setValue(qRound(qBound(0.0f, value, 1.0f) * kSteps));
}

float TQPlayView::sliderValue() const
{
    // While actionTriggered is being sent, sliderPosition() has already moved but value() has not.
    return float(m_slider->sliderPosition()) / kSteps;
}

void TQPlayView::sliderAction()
{
    const float value = sliderValue();
    qCDebug(cwWindow, "sliderAction %f", double(value));
    qCDebug(cwWindow) << "sliderAction";
    if (m_delegate)
        m_delegate->sliderMoved(value);
}

void TQPlayView::setPlayer(AVQueuePlayer *player)
{
    // A player without a parent is adopted and deleted with the strip; otherwise its parent keeps
    // ownership.
    if (player && !player->parent())
        player->setParent(this);
    m_player = player;
}
