#pragma once
// The object a page's window.webkit.messageHandlers shim talks to over the web channel.
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWebEnginePage;
class YUserContentController;

class YScriptBridge : public QObject
{
    Q_OBJECT
public:
    YScriptBridge(QWebEnginePage *page, YUserContentController *controller);

    // Called by the page: postMessage(name, body, location.href).
    Q_INVOKABLE void postMessage(const QString &name, const QVariant &body, const QString &frameUrl);

private:
    QPointer<QWebEnginePage> m_page;
    QPointer<YUserContentController> m_controller;
};
