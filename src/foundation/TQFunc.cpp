#include "foundation/TQFunc.h"
#include "foundation/NSWindow.h"
#include <QWidget>

void TQFunc::CornerState(bool hidden, QWidget *window)
{
    auto *w = qobject_cast<NSWindow *>(window ? window->window() : nullptr);
    if (!w)
        return;
    // The standard buttons are the title bar's first three views.
    const auto views = w->titleBarView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < 3 && i < views.size(); ++i)
        views[i]->setHidden(hidden);
    w->relayout();
}
