#include "controls/web/YWebPage.h"

#include <QWebEngineSettings>

YWebPage::YWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    // A page that fails to load stays blank: no engine error page in another language.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

void YWebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (m_showsDialogs)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool YWebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return m_showsDialogs && QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool YWebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                QString *result)
{
    return m_showsDialogs && QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YWebPage.cpp"
