#include "account/TQLoginTypeWC.h"

#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"

TQLoginTypeWC::TQLoginTypeWC(const QString &windowNibName)
{
    setObjectName(windowNibName);
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("LoginSuccess"),
                                                       [this](const NSNotification &) { close(); });
}

NSWindow *TQLoginTypeWC::loadWindow()
{
    auto *w = new NSWindow;
    w->setObjectName(QStringLiteral("TQLoginTypeWC"));
    w->resize(400, 480);
    return w;
}

void TQLoginTypeWC::windowDidLoad()
{
    TQWindowController::windowDidLoad();
    ViewLayer::setBackgroundColor(window()->contentView(), QColor(40, 40, 40));
}

void TQLoginTypeWC::makeKeyAndOrderFront()
{
    showWindow();
    window()->activateWindow();
}
