/*
 * Carries cookies between the application's storage and the pages of a web view. Going out, a
 * script posts document.cookie to the view's message handler as each main-frame document is
 * created. Going in, loadRequest() puts the stored cookies into the request's header, and an
 * optional script sets those the document lacks. The constructor ties together configuration,
 * controller and page, and the destructor takes the recorded message handlers off the controller
 * again.
 */
#include "controls/web/YWebView.h"

#include "controls/web/YCookieStorage.h"
#include "controls/web/YEngineCookieWatcher.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebPage.h"
#include "controls/web/YWebViewConfiguration.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {
// The script in addCookieOutScriptWithController spells this name out, so both must change
// together.
const char kUpdateCookies[] = "y_updateCookies";
}

YWebView::YWebView(QWidget *parent) : YWebView(QRect(), nullptr, parent)
{
}

YWebView::YWebView(const QRect &frame, QWidget *parent) : YWebView(frame, nullptr, parent)
{
}

YWebView::YWebView(const QRect &frame, YWebViewConfiguration *configuration, QWidget *parent)
    : QWebEngineView(parent)
    , m_messageHandler(std::make_unique<YMessageHandler>())
{
    if (!configuration)
        configuration = new YWebViewConfiguration(this);
    YUserContentController *controller = configuration->userContentController();
    if (!controller) {
        controller = new YUserContentController(configuration);
        configuration->setUserContentController(controller);
    }
    addCookieOutScriptWithController(controller, m_messageHandler.get());

    // The page must be set before the controller is attached, since attachToPage takes whatever
    // page() returns; webPage() also relies on this type.
    setPage(new YWebPage(configuration->profile(), this));
    YEngineCookieWatcher::watch(configuration->profile());
    controller->attachToPage(page());
    if (!frame.isNull())
        setGeometry(frame);
    // The service's pages are no browser: no back, reload or page-source menu.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_configuration = configuration;
    m_messageHandler->webView = this;
    addScriptMessageHandlerNameForCleanup(QString::fromLatin1(kUpdateCookies));
}

YWebPage *YWebView::webPage() const
{
    return qobject_cast<YWebPage *>(page());
}

YWebView::~YWebView()
{
    // The controller does not own the handlers, and m_messageHandler is freed right after this
    // body, so its name must be removed here. A configuration made by the constructor is a child
    // of the view and still exists at this point.
    if (m_configuration && m_configuration->userContentController()) {
        for (const QString &name : std::as_const(m_messageHandlerNames))
            m_configuration->userContentController()->removeScriptMessageHandlerForName(name);
    }
}

void YWebView::addScriptMessageHandlerNameForCleanup(const QString &name)
{
    // This only records the name for the destructor; the caller registers the handler itself.
    m_messageHandlerNames.append(name);
}

void YWebView::addCookieOutScriptWithController(YUserContentController *controller, YScriptMessageHandler *handler)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("y-cookie-out"));
    // Pages of other origins have no message handlers to post to.
    script.setSourceCode(QStringLiteral("window.webkit && window.webkit.messageHandlers && "
                                        "window.webkit.messageHandlers.y_updateCookies && "
                                        "window.webkit.messageHandlers.y_updateCookies.postMessage(document.cookie);"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Only the page's own document reports cookies; embedded frames of other sites do not.
    script.setRunsOnSubFrames(false);
    controller->addUserScript(script);
    controller->addScriptMessageHandler(handler, QString::fromLatin1(kUpdateCookies));
}

static bool unsafeForScript(const QString &s)
{
    // These texts go between single quotes in a script, where a quote would end the literal and a
    // backslash would start an escape.
    return s.contains(QLatin1Char('\'')) || s.contains(QLatin1Char('\\'));
}

void YWebView::addCookieInScriptWithController(YUserContentController *controller)
{
    QString source = QStringLiteral(
        "var cookieNames = document.cookie.split('; ').map(function(cookie) { return cookie.split('=')[0] } );\n");
    // The cookies are written into the script as they are now; later changes to the storage do not
    // reach it. Only names are compared, so a cookie the page already has keeps its own value.
    for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookies()) {
        const QString name = QString::fromUtf8(c.name());
        if (unsafeForScript(name) || unsafeForScript(QString::fromUtf8(c.value())) || unsafeForScript(c.domain())
            || unsafeForScript(c.path()))
            continue;
        // For a cookie a=1 with domain d and path /, the line sets 'a=1;domain=d;path=/' if 'a' is
        // not among the names. Passing both texts to one arg() call keeps a "%2" inside a cookie
        // from being replaced.
        source += QStringLiteral("if (cookieNames.indexOf('%1') == -1) { document.cookie='%2'; };\n")
                      .arg(name, javascriptStringWithCookie(c));
    }
    QWebEngineScript script;
    script.setName(QStringLiteral("y-cookie-in"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    controller->addUserScript(script);
}

QString YWebView::javascriptStringWithCookie(const QNetworkCookie &cookie)
{
    const QString path = cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path();
    QString text = QStringLiteral("%1=%2;domain=%3;path=%4")
                       .arg(QString::fromUtf8(cookie.name()), QString::fromUtf8(cookie.value()), cookie.domain(), path);
    // Browsers go by the attribute's name and ignore its value. No expiry is written, so the page
    // gets a session cookie.
    if (cookie.isSecure())
        text += QStringLiteral(";secure=true");
    return text;
}

QByteArray YWebView::cookieHeaderForURL(const QUrl &url)
{
    QStringList pairs;
    for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookiesForURL(url)) {
        if (c.name().contains('\''))
            continue;
        pairs.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(c.name()), QString::fromUtf8(c.value())));
    }
    return pairs.join(QLatin1Char(';')).toUtf8();
}

QWebEngineHttpRequest YWebView::loadRequest(const QWebEngineHttpRequest &request)
{
    // Cookies are looked up by host, so a URL without one, such as a data: URL, loads unchanged.
    if (request.url().host().isEmpty()) {
        load(request);
        return request;
    }
    QWebEngineHttpRequest copy = request;
    // This replaces a "Cookie" header the caller may have set.
    copy.setHeader("Cookie", cookieHeaderForURL(request.url()));
    load(copy);
    return copy;
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YWebView.cpp"
