#pragma once
// The service's song lists by category.
#include "foundation/TQMainBaseController.h"

class TQSongMenuController : public TQMainBaseController
{
    Q_OBJECT
public:
    TQSongMenuController();

protected:
    void viewDidLoad() override;
};
