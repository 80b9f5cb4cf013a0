#pragma once
// The settings page, pushed as an overlay page by the title bar: stream cache, update check and
// the service's about, help and legal pages.
#include "foundation/TQMainBaseController.h"

class TQSetView;

class TQSetVC : public TQMainBaseController
{
    Q_OBJECT
public:
    TQSetVC();
    TQSetView *setView() const { return m_setView; }

protected:
    void viewDidLoad() override;

private:
    TQSetView *m_setView = nullptr;
};
