#pragma once
// A web view that keeps its pages' cookies and the application's cookie storage in step:
// pages report document.cookie as "y_updateCookies", loads carry the stored cookies.
#include "controls/web/YMessageHandler.h"

#include <QNetworkCookie>
#include <QStringList>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <memory>

class YUserContentController;
class YWebViewConfiguration;
class YWebPage;

class YWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit YWebView(QWidget *parent = nullptr);
    YWebView(const QRect &frame, QWidget *parent = nullptr);
    // A null configuration means a new default one (owned by the view).
    YWebView(const QRect &frame, YWebViewConfiguration *configuration, QWidget *parent = nullptr);
    ~YWebView() override;

    // The view's page (a YWebPage).
    YWebPage *webPage() const;
    YMessageHandler *messageHandler() const { return m_messageHandler.get(); }
    QStringList messageHandlerNames() const { return m_messageHandlerNames; }
    YWebViewConfiguration *theConfiguration() const { return m_configuration; }

    // Loads the request with a "Cookie" header built from the stored cookies of its host;
    // returns the request as loaded.
    QWebEngineHttpRequest loadRequest(const QWebEngineHttpRequest &request);
    void addScriptMessageHandlerNameForCleanup(const QString &name);

    static void addCookieOutScriptWithController(YUserContentController *controller, YScriptMessageHandler *handler);
    static void addCookieInScriptWithController(YUserContentController *controller);
    static QString javascriptStringWithCookie(const QNetworkCookie &cookie);
    // The "Cookie" header loadRequest() gives a request for this URL.
    static QByteArray cookieHeaderForURL(const QUrl &url);

private:
    std::unique_ptr<YMessageHandler> m_messageHandler;
    QStringList m_messageHandlerNames;
    YWebViewConfiguration *m_configuration = nullptr;
};
