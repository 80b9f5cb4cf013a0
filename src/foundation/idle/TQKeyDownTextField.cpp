#include "foundation/idle/TQKeyDownTextField.h"
#include <QFocusEvent>
#include <QTimer>

TQKeyDownTextField::TQKeyDownTextField(QWidget *parent) : TQBaseTextField(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TQKeyDownTextField::focusOutEvent(QFocusEvent *event)
{
    TQBaseTextField::focusOutEvent(event);
    // Once it has the focus the window cannot move it elsewhere (a window switch can).
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

bool TQKeyDownTextField::focusNextPrevChild(bool)
{
    return false;
}
