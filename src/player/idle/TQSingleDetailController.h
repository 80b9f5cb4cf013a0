// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A window of its own that can hold the now-playing overlay, filling it.
#include "foundation/TQWindowController.h"

class TQSingleDetailView;

class TQSingleDetailController : public TQWindowController
{
    Q_OBJECT
public:
    static TQSingleDetailController *shared();

    // Puts the overlay into the window's content view with its four edges on the view's.
    void setDeta(TQSingleDetailView *deta);

protected:
    NSWindow *loadWindow() override;

private:
    TQSingleDetailController();
};
