#pragma once
// The vertical volume bar of the volume popover; a press sets and stores the volume.
#include "foundation/TQBaseView.h"

class TQVolumnView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 128;

    explicit TQVolumnView(QWidget *parent = nullptr);
    QWidget *progressView() const { return m_progressView; }
    // Height of the white fill measured from the bar's bottom.
    int fillHeight() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setFill(double height);

    QWidget *m_progressView = nullptr;
    double m_fill = 0;
    bool m_backInstalled = false;
};
