#pragma once
// The application's end of one page's web channel. The page's relay, in a script world of its
// own, hands it every bridge message as JSON text; the controller it belongs to decides, from
// what the web engine knows of the page (never from the message), whether to take it.
#include <QObject>
#include <QPointer>

class QWebEnginePage;
class YUserContentController;

class YScriptBridge : public QObject
{
    Q_OBJECT
public:
    YScriptBridge(QWebEnginePage *page, YUserContentController *controller);

    QWebEnginePage *page() const { return m_page; }

    // Called by the page's relay.
    Q_INVOKABLE void receive(const QString &json);

signals:
    // To the page's relay: one bridge message as JSON text.
    void deliver(const QString &json);

private:
    QPointer<QWebEnginePage> m_page;
    QPointer<YUserContentController> m_controller;
};
