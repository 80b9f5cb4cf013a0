#pragma once
// The settings page, pushed as an overlay page by the title bar.
#include "foundation/TQMainBaseController.h"

class TQSetVC : public TQMainBaseController
{
    Q_OBJECT
public:
    TQSetVC();

protected:
    void viewDidLoad() override;
};
