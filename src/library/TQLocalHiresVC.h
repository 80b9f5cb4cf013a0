#pragma once
// The one "本地Hi-Res音乐" page.
#include "foundation/TQMainBaseController.h"

#include <memory>

class TQLocalHiresView;

class TQLocalHiresVC : public TQMainBaseController
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static std::shared_ptr<TQLocalHiresVC> make();
    static std::shared_ptr<TQLocalHiresVC> shared();
    TQLocalHiresVC();

    TQLocalHiresView *localHiresView() const { return m_localHiresView; }
    // Each time the page is shown: the songs tab opens its albums.
    void viewDidAppear();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQLocalHiresView *m_localHiresView = nullptr;
};
