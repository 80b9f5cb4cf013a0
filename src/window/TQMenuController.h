#pragma once
// Hosts the one sidebar in the window's left area.
#include "foundation/NSViewController.h"

class TQMainMenuView;

class TQMenuController : public NSViewController
{
    Q_OBJECT
public:
    explicit TQMenuController(QObject *parent = nullptr);
    TQMainMenuView *menuView() const { return m_menuView; }

protected:
    void viewDidLoad() override;

private:
    TQMainMenuView *m_menuView = nullptr;
};
