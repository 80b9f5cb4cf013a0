/*
 * Reads a finished login page twice, first its result element and then its HTML, and logs in the
 * first user found. Both reads are asynchronous, so each answer is checked against the document
 * counter, the address and m_bHasLogin before it is used. take() is the single place where a login
 * is stored, announced and the window closed. For a page of the service, pageRead is emitted by
 * the second answer, on behalf of both.
 */
#include "account/TQLoginPageWC.h"

#include "account/AccountLog.h"
#include "account/TQLoginPageContract.h"
#include "controls/web/YOrigin.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebView.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>
#include <QPointer>
#include <QWebEnginePage>

TQLoginPageWC::TQLoginPageWC(const QString &windowNibName, QObject *parent) : TQWebPageWC(windowNibName, parent)
{
}

TQLoginPageWC::~TQLoginPageWC()
{
    // Guarded pointers are cleared only in QObject's own destructor, after the base classes have
    // begun to go. This flag lets answers arriving in between be ignored.
    m_gone = true;
}

void TQLoginPageWC::windowDidLoad()
{
    m_bHasLogin = false;
    TQWebPageWC::windowDidLoad();
    YWebView *view = webView();
    // Each signal raises the counter, so one navigation may raise it more than once. Only equality
    // with a remembered number matters.
    connect(view, &QWebEngineView::loadStarted, this, [this] { ++m_document; });
    connect(view, &QWebEngineView::urlChanged, this, [this] { ++m_document; });
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            webViewDidFinishNavigation();
    });
}

void TQLoginPageWC::webViewDidFinishNavigation()
{
    QWebEnginePage *page = webView()->page();
    const QUrl url = page->url();
    // A login is taken only from the service's own pages, never from a page that merely shows one.
    if (!YOrigin::isService(url)) {
        // Addresses that are not http or https, such as about:blank, are skipped without a
        // warning, but pageRead is still emitted.
        if (url.scheme().startsWith(QLatin1String("http")))
            qCWarning(cwAccount) << "login page of another origin not read";
        emit pageRead(url, false);
        return;
    }
    const quint64 document = m_document;
    QPointer<TQLoginPageWC> self(this);
    // True while the window still shows the document whose loading finished; an answer about a
    // page since left is thus not used.
    const auto current = [self, document, url] {
        return self && !self->m_gone && self->m_document == document && self->webView()->page()->url() == url;
    };
    // Shared by both callbacks: the first stores its outcome here and the second includes it in
    // pageRead.
    auto tookA = std::make_shared<bool>(false);
    // Runs in the main world because $ is defined by the page's own scripts, which other worlds do
    // not see.
    page->runJavaScript(QStringLiteral("$(\"#loginRes\").val()"), QWebEngineScript::MainWorld,
                        [self, current, tookA](const QVariant &result) {
                            if (!current() || self->m_bHasLogin)
                                return;
                            if (result.typeId() != QMetaType::QString)
                                return; // no such element, or no $ function
                            *tookA = self->take(TQLoginPageContract::userFromLoginResult(result.toString()));
                        });
    // The page's HTML is read where its own scripts cannot change what it reports.
    page->runJavaScript(QStringLiteral("document.body ? document.body.outerHTML : null"),
                        YUserContentController::kRelayWorld, [self, current, tookA, url](const QVariant &result) {
                            if (!self || self->m_gone)
                                return;
                            // When the first read has logged a user in, m_bHasLogin keeps the
                            // second from being used, and this value still reports the success.
                            bool took = *tookA;
                            if (current() && !self->m_bHasLogin) {
                                if (result.typeId() != QMetaType::QString)
                                    qCDebug(cwAccount).noquote()
                                        << QStringLiteral("JSError:%1").arg(QStringLiteral("no document body"));
                                else
                                    took = self->take(TQLoginPageContract::userFromHiddenValues(result.toString()));
                            }
                            emit self->pageRead(url, took);
                        });
}

bool TQLoginPageWC::take(const std::optional<QVariantMap> &user)
{
    // Nobody named, or a user already taken: the stored login stays as it is.
    if (!user || m_bHasLogin)
        return false;
    m_bHasLogin = true;
    // Stored before the announcement, because observers such as the coupon page ask TQUserManager
    // for the current user as soon as they hear it.
    TQUserManager::shared()->saveUserInfo(*user);
    webView()->setHtml(QString());
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccess"), nullptr, *user);
    close();
    return true;
}
