#pragma once
// The one "最近播放" page.
#include "foundation/TQMainBaseController.h"

#include <memory>

class TQRecentPlayVC : public TQMainBaseController
{
    Q_OBJECT
public:
    static std::shared_ptr<TQRecentPlayVC> shared();
    TQRecentPlayVC();

protected:
    void viewDidLoad() override;
};
