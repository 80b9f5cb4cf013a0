/*
 * Hosts the library view across the whole page and turns each show event of the page's widget into
 * viewDidAppear, which the songs tab acts on. The event filter is set in viewDidLoad, once the
 * view it forwards to exists.
 */
#include "library/TQLocalHiresVC.h"
#include "platform/TQLongLived.h"

#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"

#include <QEvent>
#include <QVBoxLayout>
#include <mutex>

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::make()
{
    return TQLongLivedPage<TQLocalHiresVC>::make();
}

std::shared_ptr<TQLocalHiresVC> TQLocalHiresVC::shared()
{
    return TQLongLivedPage<TQLocalHiresVC>::get("TQLocalHiresVC");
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
    // Null until viewDidLoad has built the view.
    if (m_localHiresView)
        m_localHiresView->localSingleView()->viewDidAppear();
}

bool TQLocalHiresVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Show)
        viewDidAppear();
    // The event is only observed: the base class still decides whether it goes on to the widget.
    return TQMainBaseController::eventFilter(watched, event);
}
