#pragma once
// Scripts and named script-message handlers for web pages, and the page side of the script
// bridge. Every attached page gets one shim at document creation, in its main frame:
//  - for the page: window.webkit.messageHandlers.<name>.postMessage(body), and window.cwBridge
//    with registerHandler(name, fn(data, respond)), callHandler(name, data, fn(answer)) and
//    ready(fn), plus a "cwbridgeready" event on the document;
//  - in a script world of its own, a relay to the web channel that the page cannot reach.
// Both parts exist only in documents of a trusted origin (the service's by default), and every
// message is checked against the page's committed URL as the web engine reports it.
#include "controls/web/YScriptMessage.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebEngineScript>
#include <functional>

class QWebChannel;
class QWebEnginePage;
class YScriptBridge;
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

    // Origins whose documents get the bridge. Empty (the default): the service's origin.
    void setTrustedOrigins(const QList<QUrl> &origins);
    bool isTrusted(const QUrl &url) const;

    // Installs the shim, the web channel and the user scripts on the page and keeps them current.
    void attachToPage(QWebEnginePage *page);

    // Hands a message to the handler of its name (the bridge calls this for "message"s).
    void dispatch(const YScriptMessage &message);

    // The bridge's own messages to the page ({"type": "call" | "response" | "ready", ...}); sent only
    // while the page shows a trusted document whose side is up. False when not sent.
    bool sendToPage(QWebEnginePage *page, const QJsonObject &message);
    // The page's side of the bridge is up in its current document.
    bool isPageSideUp(QWebEnginePage *page) const;

    // The document-creation scripts: the page's API (main world) and the relay (its own world).
    QWebEngineScript shimScript() const;
    QWebEngineScript relayScript() const;
    static constexpr quint32 kRelayWorld = QWebEngineScript::ApplicationWorld;

signals:
    void scriptMessageReceived(const YScriptMessage &message);
    // The current document of the page brought its side up (it has just been told "ready").
    void pageSideUp(QWebEnginePage *page);
    // A "call" or "response" from a trusted document of the page.
    void bridgeMessage(QWebEnginePage *page, const QJsonObject &message);

private:
    friend class YScriptBridge;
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
        QPointer<QWebChannel> channel;
        bool up = false; // the current document's side said "up"
    };

    void received(YScriptBridge *bridge, const QString &json);
    QStringList trustedOriginTexts() const;
    void documentWillChange(QWebEnginePage *page);
    Attached *find(const QWebEnginePage *page);
    const Attached *find(const QWebEnginePage *page) const;
    void refreshPages();
    void installOn(Attached &attached);
    void defineHandlersInLoadedPages();

    QList<QWebEngineScript> m_scripts;
    QHash<QString, Handler> m_handlers;
    QStringList m_handlerOrder;
    QList<Attached> m_pages;
    QList<QUrl> m_trusted;
};
