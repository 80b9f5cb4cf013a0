#pragma once
// Scripts and named script-message handlers for web pages. Pages written for the original
// platform post with window.webkit.messageHandlers.<name>.postMessage(body); every page this
// controller is attached to gets a small shim that offers exactly that call and forwards it
// over the web channel to the handler registered under <name>.
#include "controls/web/YScriptMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebEngineScript>
#include <functional>

class QWebEnginePage;
class YScriptMessageHandler;

class YUserContentController : public QObject
{
    Q_OBJECT
public:
    using MessageFunction = std::function<void(const YScriptMessage &)>;

    explicit YUserContentController(QObject *parent = nullptr);
    ~YUserContentController() override;

    // Scripts are inserted after the shim, in the order added; they apply from the next document on.
    void addUserScript(const QWebEngineScript &script);
    void removeAllUserScripts();
    QList<QWebEngineScript> userScripts() const { return m_scripts; }

    // The handler is not owned; remove it before it goes away.
    void addScriptMessageHandler(YScriptMessageHandler *handler, const QString &name);
    // The function is dropped when context is destroyed.
    void addScriptMessageHandler(const QString &name, QObject *context, MessageFunction fn);
    void removeScriptMessageHandlerForName(const QString &name);
    QStringList scriptMessageHandlerNames() const;

    // Installs the shim, the web channel and the user scripts on the page and keeps them current.
    void attachToPage(QWebEnginePage *page);

    // Hands a message to the handler of its name (the web channel bridge calls this).
    void dispatch(const YScriptMessage &message);

    // The document-creation script that gives pages window.webkit.messageHandlers.
    QWebEngineScript shimScript() const;

signals:
    void scriptMessageReceived(const YScriptMessage &message);

private:
    struct Handler
    {
        YScriptMessageHandler *handler = nullptr;
        QPointer<QObject> context;
        bool hasContext = false;
        MessageFunction fn;
    };
    struct Attached
    {
        QPointer<QWebEnginePage> page;
        QList<QWebEngineScript> inserted;
    };

    void refreshPages();
    void installOn(Attached &attached);
    void defineHandlersInLoadedPages();

    QList<QWebEngineScript> m_scripts;
    QHash<QString, Handler> m_handlers;
    QStringList m_handlerOrder;
    QList<Attached> m_pages;
};
