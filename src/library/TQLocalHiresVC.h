#pragma once
// The one "本地Hi-Res音乐" page.
#include "foundation/TQMainBaseController.h"

#include <memory>

class TQLocalHiresVC : public TQMainBaseController
{
    Q_OBJECT
public:
    static std::shared_ptr<TQLocalHiresVC> shared();
    TQLocalHiresVC();

protected:
    void viewDidLoad() override;
};
