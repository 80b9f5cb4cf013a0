#pragma once
// Content of the time tooltip over the seek bar and the image slider.
#include "foundation/TQViewController.h"

class TQTimeView;
class TQBaseTextField;

class TQTimeVC : public TQViewController
{
    Q_OBJECT
public:
    explicit TQTimeVC(QObject *parent = nullptr);
    void setTimeString(const QString &text);
    QString timeString() const;
    TQTimeView *timeView() const { return m_timeView; }

protected:
    void viewDidLoad() override;

private:
    TQTimeView *m_timeView = nullptr;
};
