#pragma once
// Plain view base; draws as any widget does.
#include <QWidget>

class TQView : public QWidget
{
    Q_OBJECT
public:
    explicit TQView(QWidget *parent = nullptr) : QWidget(parent) {}
    explicit TQView(const QRect &frame, QWidget *parent = nullptr) : QWidget(parent) { setGeometry(frame); }
};
