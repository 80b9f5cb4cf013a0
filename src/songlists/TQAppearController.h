#pragma once
// A main page that is told each time its view is put into the window (the sidebar puts the same
// page back on every click of its entry).
#include "foundation/TQMainBaseController.h"

class TQAppearController : public TQMainBaseController
{
    Q_OBJECT
public:
    using TQMainBaseController::TQMainBaseController;

protected:
    void viewDidLoad() override;
    virtual void viewWillAppear() {}
    bool eventFilter(QObject *watched, QEvent *event) override;
};
