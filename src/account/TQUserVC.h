#pragma once
// The user popover page (260 x 185): the user's information and the log-out row.
#include "foundation/TQViewController.h"

class TQUserVC : public TQViewController
{
    Q_OBJECT
public:
    TQUserVC();
    // The log-out row: stores an empty user and tells everyone.
    void logout();

protected:
    void viewDidLoad() override;
};
