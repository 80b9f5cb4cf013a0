// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A loading indicator: a dark view with the turning "loading" image in its middle.
#include <QWidget>

class QTimer;

class TQIndicatorView : public QWidget
{
    Q_OBJECT
public:
    explicit TQIndicatorView(QWidget *parent = nullptr);

    void startAni();
    void stopAni();
    QWidget *indicatorImageView() const { return m_indicatorImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    QWidget *m_indicatorImageView = nullptr;
};
