#pragma once
// The page of a YWebView. A page's alert, confirm and prompt dialogs can be turned off, so that
// they have no visible effect (confirm and prompt then answer as if cancelled).
#include <QWebEnginePage>

class YWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit YWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    void setShowsDialogs(bool shows) { m_showsDialogs = shows; }
    bool showsDialogs() const { return m_showsDialogs; }

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    bool m_showsDialogs = true;
};
