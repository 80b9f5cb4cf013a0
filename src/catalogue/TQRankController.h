#pragma once
// The charts page (day, week, month).
#include "foundation/TQMainBaseController.h"

class TQRankController : public TQMainBaseController
{
    Q_OBJECT
public:
    TQRankController();

protected:
    void viewDidLoad() override;
};
