#pragma once
// The dark view most custom views derive from. It swallows mouse-down, enter and exit
// so clicks on it never reach the view behind it or the window.
#include <QWidget>

class TQBaseView : public QWidget
{
    Q_OBJECT
public:
    // Dark 40/40/40 background and an empty tooltip.
    explicit TQBaseView(QWidget *parent = nullptr);
    // With a frame: no background of its own, no tooltip set-up.
    explicit TQBaseView(const QRect &frame, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
