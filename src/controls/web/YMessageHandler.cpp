#include "controls/web/YMessageHandler.h"

#include "controls/web/NSStringCookie.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YEngineCookieWatcher.h"
#include "controls/web/YWebView.h"

#include <QWebEnginePage>

void YMessageHandler::userContentController(YUserContentController *, const YScriptMessage &message)
{
    if (!webView) {
        qWarning() << "y_updateCookies arrived without a web view: do you forget to set it?";
        return;
    }
    // Frames from other sites must not plant cookies for the page's host.
    if (!message.isMainFrame)
        return;
    const QUrl origin = message.frameURL.isValid() ? message.frameURL : webView->url();
    const QString body = message.body.toString();
    if (body.isEmpty())
        return;
    YCookieStorage *storage = YCookieStorage::sharedHTTPCookieStorage();
    YEngineCookieWatcher *engine = YEngineCookieWatcher::watch(webView->page()->profile());
    const QStringList chunks = body.split(QStringLiteral("; "));
    for (const QString &chunk : chunks) {
        if (!chunk.contains(QLatin1Char('=')))
            continue;
        const QString text = QStringLiteral("%1; ORIGINURL=%2").arg(chunk, origin.toString());
        const std::optional<QNetworkCookie> cookie = NSStringCookie::cookie(text);
        if (!cookie)
            continue;
        storage->setCookie(*cookie);
        engine->completeStoredCookie(*cookie);
    }
}
