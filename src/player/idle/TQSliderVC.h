// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A plain vertical 0..1 slider that reports every change to its delegate.
#include "foundation/TQViewController.h"
#include "player/bar/TQVolumnChangeDelegate.h"

class QSlider;

class TQSliderVC : public TQViewController
{
    Q_OBJECT
public:
    // The system slider's integer steps per unit.
    static constexpr int kSteps = 1000;

    explicit TQSliderVC(QObject *parent = nullptr);
    void setDelegate(TQVolumnChangeDelegate *delegate) { m_delegate = delegate; }
    TQVolumnChangeDelegate *delegate() const { return m_delegate; }
    QSlider *slider() const { return m_slider; }
    void volumnSlider();

protected:
    void viewDidLoad() override;

private:
    TQVolumnChangeDelegate *m_delegate = nullptr;
    QSlider *m_slider = nullptr;
};
