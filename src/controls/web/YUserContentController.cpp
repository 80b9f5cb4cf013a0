#include "controls/web/YUserContentController.h"

#include "controls/web/YScriptBridge.h"
#include "controls/web/YScriptMessageHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

namespace {

const char kShimName[] = "cw-webkit-message-handlers";
const char kBridgeObject[] = "cwScriptBridge";

QString webChannelLibrary()
{
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning() << "web channel script missing; pages cannot post messages";
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QString namesJson(const QStringList &names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

// Gives the page window.webkit.messageHandlers.<name>.postMessage(body). Calls made before the
// channel is up are queued and sent in order once it is.
const char kShimBody[] = R"JS(
(function () {
  if (window.__cwWebkitShim) { window.__cwWebkitShim.define(%1); return; }
  var bridge = null, queue = [];
  function send(name, body) {
    if (body === undefined) body = null;
    if (bridge) bridge.postMessage(name, body, String(window.location.href));
    else queue.push([name, body, String(window.location.href)]);
  }
  var handlers = {};
  function define(names) {
    Object.keys(handlers).forEach(function (n) {
      if (names.indexOf(n) === -1) delete handlers[n];
    });
    names.forEach(function (n) {
      if (!handlers[n]) handlers[n] = { postMessage: function (body) { send(n, body); } };
    });
  }
  define(%1);
  window.webkit = window.webkit || {};
  window.webkit.messageHandlers = handlers;
  window.__cwWebkitShim = { define: define };
  function connect() {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.%2;
      var pending = queue; queue = [];
      pending.forEach(function (m) { bridge.postMessage(m[0], m[1], m[2]); });
    });
  }
  if (window.qt && window.qt.webChannelTransport) connect();
  else document.addEventListener('DOMContentLoaded', connect);
})();
)JS";

} // namespace

YUserContentController::YUserContentController(QObject *parent)
    : QObject(parent)
{
}

YUserContentController::~YUserContentController()
{
    for (Attached &a : m_pages) {
        if (!a.page)
            continue;
        for (const QWebEngineScript &s : a.inserted)
            a.page->scripts().remove(s);
    }
}

QWebEngineScript YUserContentController::shimScript() const
{
    static const QString library = webChannelLibrary();
    QWebEngineScript script;
    script.setName(QString::fromLatin1(kShimName));
    // Wrapped so the page's own globals stay untouched apart from window.webkit.
    script.setSourceCode(QStringLiteral("(function(){\n") + library + QStringLiteral("\n")
                         + QString::fromLatin1(kShimBody).arg(namesJson(m_handlerOrder), QString::fromLatin1(kBridgeObject))
                         + QStringLiteral("\n})();"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

void YUserContentController::addUserScript(const QWebEngineScript &script)
{
    m_scripts.append(script);
    refreshPages();
}

void YUserContentController::removeAllUserScripts()
{
    m_scripts.clear();
    refreshPages();
}

void YUserContentController::addScriptMessageHandler(YScriptMessageHandler *handler, const QString &name)
{
    if (!handler || name.isEmpty())
        return;
    if (!m_handlers.contains(name))
        m_handlerOrder.append(name);
    Handler h;
    h.handler = handler;
    m_handlers.insert(name, h);
    refreshPages();
    defineHandlersInLoadedPages();
}

void YUserContentController::addScriptMessageHandler(const QString &name, QObject *context, MessageFunction fn)
{
    if (!fn || name.isEmpty())
        return;
    if (!m_handlers.contains(name))
        m_handlerOrder.append(name);
    Handler h;
    h.context = context;
    h.hasContext = context != nullptr;
    h.fn = std::move(fn);
    m_handlers.insert(name, h);
    refreshPages();
    defineHandlersInLoadedPages();
}

void YUserContentController::removeScriptMessageHandlerForName(const QString &name)
{
    if (!m_handlers.remove(name))
        return;
    m_handlerOrder.removeAll(name);
    refreshPages();
    defineHandlersInLoadedPages();
}

QStringList YUserContentController::scriptMessageHandlerNames() const
{
    return m_handlerOrder;
}

void YUserContentController::attachToPage(QWebEnginePage *page)
{
    if (!page)
        return;
    for (const Attached &a : m_pages) {
        if (a.page == page)
            return;
    }
    auto *channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(kBridgeObject), new YScriptBridge(page, this));
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
    Attached a;
    a.page = page;
    m_pages.append(a);
    installOn(m_pages.last());
}

void YUserContentController::installOn(Attached &attached)
{
    QWebEngineScriptCollection &scripts = attached.page->scripts();
    for (const QWebEngineScript &s : std::as_const(attached.inserted))
        scripts.remove(s);
    attached.inserted.clear();
    attached.inserted.append(shimScript());
    attached.inserted.append(m_scripts);
    for (const QWebEngineScript &s : std::as_const(attached.inserted))
        scripts.insert(s);
}

void YUserContentController::refreshPages()
{
    m_pages.removeIf([](const Attached &a) { return a.page.isNull(); });
    for (Attached &a : m_pages)
        installOn(a);
}

void YUserContentController::defineHandlersInLoadedPages()
{
    // The current document keeps its shim; tell it the new names.
    const QString js = QStringLiteral("window.__cwWebkitShim && window.__cwWebkitShim.define(%1);")
                           .arg(namesJson(m_handlerOrder));
    for (const Attached &a : std::as_const(m_pages)) {
        if (a.page)
            a.page->runJavaScript(js, QWebEngineScript::MainWorld);
    }
}

void YUserContentController::dispatch(const YScriptMessage &message)
{
    emit scriptMessageReceived(message);
    auto it = m_handlers.constFind(message.name);
    if (it == m_handlers.constEnd())
        return;
    const Handler h = it.value(); // a handler may remove itself while it runs
    if (h.handler) {
        h.handler->userContentController(this, message);
    } else if (h.fn) {
        if (h.hasContext && !h.context)
            return;
        h.fn(message);
    }
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YUserContentController.cpp"
