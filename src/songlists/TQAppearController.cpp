#include "songlists/TQAppearController.h"

#include <QEvent>

void TQAppearController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->installEventFilter(this);
}

bool TQAppearController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Show)
        viewWillAppear();
    return TQMainBaseController::eventFilter(watched, event);
}
