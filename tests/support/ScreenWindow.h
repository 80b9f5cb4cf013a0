#pragma once
// The main window against a local service, for the tests of how it sits on its screens and
// grows by the title bar's enlarge button.
#include "LocalService.h"
#include "controls/TQButton.h"
#include "foundation/TQAppConfig.h"
#include "platform/NSUserDefaults.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QTest>

namespace cwtest {

// Starts the service, points the program at it and shows the main window.
inline bool showWindowAgainst(LocalService &svc)
{
    if (!QDir().mkpath(TQAppConfig::dataPath()) || !svc.start(0))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(svc.baseUrl(), QStringLiteral("APIBaseURL"));
    NSWindow *w = TQMainWindowController::shared()->window();
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

inline TQButton *enlargeButton()
{
    return TQMainWindowController::shared()->window()->findChild<TQButton *>(QStringLiteral("rightBtn2"));
}

// The window at its normal width, brought back by the enlarge button when it is large.
inline bool normalWidth()
{
    NSWindow *w = TQMainWindowController::shared()->window();
    if (w->width() == 1192)
        return true;
    QTest::mouseClick(enlargeButton(), Qt::LeftButton);
    return QTest::qWaitFor([w] { return w->width() == 1192; }, 5000);
}
} // namespace cwtest
