/*
 * Turns the cookie text posted by a page's main frame into cookies for the shared storage, then
 * completes each with the Secure flag and expiry date from the page's engine profile.
 */
#include "controls/web/YMessageHandler.h"

#include "controls/ControlsLog.h"
#include "controls/web/NSStringCookie.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YEngineCookieWatcher.h"
#include "controls/web/YWebView.h"

#include <QWebEnginePage>

void YMessageHandler::userContentController(YUserContentController *, const YScriptMessage &message)
{
    if (!webView) {
        qCWarning(cwControls) << "y_updateCookies arrived without a web view: do you forget to set it?";
        return;
    }
    // Frames from other sites must not plant cookies for the page's host.
    if (!message.isMainFrame || !message.frameURL.isValid())
        return;
    const QString body = message.body.toString();
    if (body.isEmpty())
        return;
    YCookieStorage *storage = YCookieStorage::sharedHTTPCookieStorage();
    YEngineCookieWatcher *engine = YEngineCookieWatcher::watch(webView->page()->profile());
    for (const QNetworkCookie &cookie : NSStringCookie::cookiesFromMessage(body, message.frameURL)) {
        // Storing comes first, since completeStoredCookie() only changes cookies that are already
        // in the storage.
        storage->setCookie(cookie);
        engine->completeStoredCookie(cookie);
    }
}
