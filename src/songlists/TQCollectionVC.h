#pragma once
// The one "我的收藏" page.
#include "foundation/TQMainBaseController.h"

#include <memory>

class TQCollectionVC : public TQMainBaseController
{
    Q_OBJECT
public:
    static std::shared_ptr<TQCollectionVC> shared();
    TQCollectionVC();

protected:
    void viewDidLoad() override;
};
