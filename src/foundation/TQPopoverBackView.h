#pragma once
// Paints the whole popover, under its content, in the panel colour.
#include "foundation/TQBaseView.h"

class TQPopoverBackView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQPopoverBackView(const QRect &frame, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
