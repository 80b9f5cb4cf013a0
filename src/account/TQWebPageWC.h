#pragma once
// A window of one service web page in the cookie-keeping web view, 600 x 800, under a title bar
// without a minimise button. Closing it replaces the page with an empty one first, so the page
// stops. The login, register and member windows are built on it.
#include "account/TQWebWindows.h"

class YWebView;

class TQWebPageWC : public TQWebWindow
{
    Q_OBJECT
public:
    // Loads the page with a plain GET (and the stored cookies of its host).
    void loadUrl(const QUrl &url) override;
    YWebView *webView() const { return m_webView; }
    void makeKeyAndOrderFront() override;
    void goBack();
    void goForward();
    // Closes the window and leaves the page shown in the web view.
    void closeKeepingPage();

protected:
    explicit TQWebPageWC(const QString &windowNibName, QObject *parent = nullptr);
    NSWindow *loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The title bar the window shows; the login windows hide their title.
    virtual bool keepsTitle() const { return false; }
    // Called when the window closes; by default the page gives way to an empty one.
    virtual void windowWillClose();

private:
    YWebView *m_webView = nullptr;
    bool m_keepPage = false;
};
