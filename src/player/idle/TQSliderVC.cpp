/*
 * Puts a vertical slider on a black view and passes its changes on to a delegate.
 */
#include "player/idle/TQSliderVC.h"

#include "foundation/ViewLayer.h"

#include <QSlider>

TQSliderVC::TQSliderVC(QObject *parent) : TQViewController(parent)
{
}

void TQSliderVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    ViewLayer::setBackgroundColor(view(), Qt::black);
    m_slider = new QSlider(Qt::Vertical, view());
    m_slider->setGeometry(0, 0, 50, 90);
    m_slider->setRange(0, kSteps);
    connect(m_slider, &QSlider::valueChanged, this, &TQSliderVC::volumnSlider);
}

void TQSliderVC::volumnSlider()
{
    // A slider value of 250 arrives as 0.25; with no delegate the change is dropped.
    if (m_delegate)
        m_delegate->changeVolumn(double(m_slider->value()) / kSteps);
}
