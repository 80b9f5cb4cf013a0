#include "account/TQWebPageWC.h"

#include "account/AccountLog.h"
#include "controls/web/YWebPage.h"
#include "controls/web/YWebView.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QMetaEnum>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

TQWebPageWC::TQWebPageWC(const QString &windowNibName, QObject *parent) : TQWebWindow(parent)
{
    setObjectName(windowNibName);
}

NSWindow *TQWebPageWC::loadWindow()
{
    auto *w = new NSWindow;
    w->setObjectName(objectName());
    return w;
}

void TQWebPageWC::windowDidLoad()
{
    NSWindow *w = window();
    if (keepsTitle()) {
        NSWindowController::windowDidLoad(); // the system's title bar stays
    } else {
        TQWindowController::windowDidLoad();
        // Titled, closable and resizable, not miniaturisable: the content lies below the title bar.
        w->setFullSizeContentView(false);
        w->standardWindowButton(NSWindow::MiniaturizeButton)->hide();
        w->relayout();
    }
    w->setGeometry(0, 0, 600, 800);
    w->update();
    w->center();
    w->installEventFilter(this);

    m_webView = new YWebView(QRect(0, 0, 600, 800));
    // The page's alerts, confirms and prompts have no visible effect; new windows are not opened.
    m_webView->webPage()->setShowsDialogs(false);
    // A page that cannot be loaded leaves the window as it is (a blank page); the log says which
    // page and why, once for each time it fails. Its query is left out: a page's address may
    // carry a code or a token there.
    connect(m_webView->page(), &QWebEnginePage::loadingChanged, this,
            [](const QWebEngineLoadingInfo &info) {
                if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.isErrorPage())
                    return;
                const QUrl page = info.url().adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
                qCWarning(cwAccount).noquote()
                    << "web page could not be loaded:" << page.toString() << "-" << info.errorString()
                    << QStringLiteral("(%1 %2)")
                           .arg(QLatin1String(QMetaEnum::fromType<QWebEngineLoadingInfo::ErrorDomain>().valueToKey(
                               info.errorDomain())))
                           .arg(info.errorCode());
            });
    auto *layout = new QVBoxLayout(w->contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
}

void TQWebPageWC::loadUrl(const QUrl &url)
{
    window(); // the web view exists from the window's set-up on
    m_webView->loadRequest(QWebEngineHttpRequest(url));
}

void TQWebPageWC::makeKeyAndOrderFront()
{
    showWindow();
}

void TQWebPageWC::goBack()
{
    if (m_webView)
        m_webView->back();
}

void TQWebPageWC::goForward()
{
    if (m_webView)
        m_webView->forward();
}

void TQWebPageWC::closeKeepingPage()
{
    m_keepPage = true;
    close();
    m_keepPage = false;
}

void TQWebPageWC::windowWillClose()
{
    if (m_webView)
        m_webView->setHtml(QString());
}

bool TQWebPageWC::eventFilter(QObject *watched, QEvent *event)
{
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close && !m_keepPage)
        windowWillClose();
    return TQWindowController::eventFilter(watched, event);
}
