// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A horizontal gradient over the whole view: black to clear (isLeft) or clear to black.
#include <QWidget>

class TQGradientView : public QWidget
{
    Q_OBJECT
public:
    explicit TQGradientView(bool isLeft, QWidget *parent = nullptr);

    bool isLeft() const { return m_isLeft; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isLeft;
};
