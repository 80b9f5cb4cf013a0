/*
 * Once its window has loaded, points the inherited page loader at the service's registration page
 * under the API base URL.
 */
#include "account/TQRegisterWC.h"

#include "foundation/TQAppConfig.h"

TQRegisterWC::TQRegisterWC(const QString &windowNibName) : TQLoginPageWC(windowNibName)
{
}

void TQRegisterWC::windowDidLoad()
{
    TQLoginPageWC::windowDidLoad();
    loadUrl(QUrl(TQAppConfig::apiBaseURL() + QStringLiteral("user/registerInit.html")));
}
