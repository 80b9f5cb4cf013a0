#pragma once
// A plain colour view that paints the whole popover frame behind the popover's content.
#include "foundation/TQBaseView.h"
#include <QColor>

class TQSliderPopView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQSliderPopView(const QRect &frame, QWidget *parent = nullptr);

    void setCurrentColor(const QColor &color);
    QColor currentColor() const { return m_currentColor; }

    // Puts a view of this colour under everything in `frameView`, following its size.
    static TQSliderPopView *installBehind(QWidget *frameView, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_currentColor;
};
