#include "account/TQMemberWC.h"

TQMemberWC::TQMemberWC(const QString &windowNibName)
{
    setObjectName(windowNibName);
}

NSWindow *TQMemberWC::loadWindow()
{
    auto *w = new NSWindow;
    w->setObjectName(QStringLiteral("TQMemberWC"));
    w->resize(800, 600);
    return w;
}

void TQMemberWC::makeKeyAndOrderFront()
{
    showWindow();
    window()->activateWindow();
}
