#include "library/TQLocalHiresVC.h"
#include "platform/TQLongLived.h"

#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"

#include <QEvent>
#include <QVBoxLayout>
#include <mutex>

namespace {
// Held by a shared pointer that is never released: it lives as long as the application.
std::shared_ptr<TQLocalHiresVC> *createTQLocalHiresVC()
{
    return new std::shared_ptr<TQLocalHiresVC>(std::make_shared<TQLocalHiresVC>());
}
} // namespace

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::make()
{
    return *TQLongLived<std::shared_ptr<TQLocalHiresVC>>::make(createTQLocalHiresVC);
}

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::shared()
{
    return *TQLongLived<std::shared_ptr<TQLocalHiresVC>>::get("TQLocalHiresVC", createTQLocalHiresVC);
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
