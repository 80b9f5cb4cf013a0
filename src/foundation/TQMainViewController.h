#pragma once
#include "foundation/TQViewController.h"

// The content area of the main window: the router pins the current main page to it, and the
// toasts and the network spinner are laid over it.
class TQMainViewController : public TQViewController
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQMainViewController *make();
    static TQMainViewController *shared();

    TQMainViewController();

protected:
    void viewDidLoad() override;
};
