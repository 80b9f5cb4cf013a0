#pragma once
// The grey time label inside the seek bar's tooltip.
#include "foundation/TQBaseView.h"

class TQBaseTextField;

class TQTimeView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQTimeView(QWidget *parent = nullptr);
    TQBaseTextField *timeTextField() const { return m_timeTextField; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TQBaseTextField *m_timeTextField = nullptr;
    bool m_backInstalled = false;
};
