#pragma once
// Hosts the title bar in the 72-high strip above the content area.
#include "foundation/NSViewController.h"

class TQMainTopView;

class TQNavController : public NSViewController
{
    Q_OBJECT
public:
    explicit TQNavController(QObject *parent = nullptr);
    TQMainTopView *topView() const { return m_topView; }
    void setTopView(TQMainTopView *view) { m_topView = view; }

protected:
    void viewDidLoad() override;

private:
    void setUI();
    TQMainTopView *m_topView = nullptr;
};
