#pragma once
// The categories page: the album category tree and its result grid.
#include "foundation/TQViewController.h"

class TQCategoryGridVC : public TQViewController
{
    Q_OBJECT
public:
    TQCategoryGridVC();

protected:
    void viewDidLoad() override;
};
