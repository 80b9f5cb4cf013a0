#include "library/TQLocalHiresVC.h"

#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"

#include <QEvent>
#include <QVBoxLayout>
#include <mutex>

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQLocalHiresVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQLocalHiresVC>(std::make_shared<TQLocalHiresVC>()); });
    return *holder;
}

TQLocalHiresVC::TQLocalHiresVC() = default;

void TQLocalHiresVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQLocalHiresVCView"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_localHiresView = new TQLocalHiresView(view());
    layout->addWidget(m_localHiresView);
    view()->installEventFilter(this);
}

void TQLocalHiresVC::viewDidAppear()
{
    if (m_localHiresView)
        m_localHiresView->localSingleView()->viewDidAppear();
}

bool TQLocalHiresVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Show)
        viewDidAppear();
    return TQMainBaseController::eventFilter(watched, event);
}
