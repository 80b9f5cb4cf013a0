/*
 * Stores a colour and a radius, each setter asking for a repaint that paintEvent() carries out.
 */
#pragma once
// A plain view whose layer has a background colour and rounded corners.
#include <QColor>
#include <QWidget>

class TQCornerView : public QWidget
{
    Q_OBJECT
public:
    explicit TQCornerView(QWidget *parent = nullptr) : QWidget(parent) {}

    void setBackgroundColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    QColor backgroundColor() const { return m_color; }
    void setCornerRadius(qreal radius)
    {
        m_radius = radius;
        update();
    }
    qreal cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Invalid until set, and paintEvent() then draws nothing, leaving the view see-through.
    QColor m_color;
    qreal m_radius = 0;
};
