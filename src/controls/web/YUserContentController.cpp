/*
 * Links page scripts with native handlers over a web channel. The shim in the page's own world
 * offers the script API, and the relay in a separate world holds the channel; the two pass JSON
 * text through document events. A posted message goes from shim to relay to YScriptBridge and into
 * received(), which checks the page's origin and then runs a handler or emits a signal.
 * sendToPage() goes the other way, but only after the relay has reported "up". Handler names and
 * accepted origins are written into the script text, so changing them installs the scripts anew.
 */
#include "controls/web/YUserContentController.h"

#include "controls/ControlsLog.h"
#include "controls/web/YOrigin.h"
#include "controls/web/YScriptBridge.h"
#include "controls/web/YScriptMessageHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

namespace {

const char kShimName[] = "cw-bridge-shim";
const char kRelayName[] = "cw-bridge-relay";
// Used twice and must agree: as the object's name on the channel and, through %1, as the property
// the relay reads from channel.objects. It has to be a valid JavaScript identifier.
const char kBridgeObject[] = "cwScriptBridge";

QString webChannelLibrary()
{
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(cwControls) << "web channel script missing; pages cannot post messages";
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Compact JSON doubles as a JavaScript array literal, with quotes in names escaped: the names a
// and b give ["a","b"].
QString namesJson(const QStringList &names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

// The page's API. Messages leave and arrive as JSON text in document events, which the relay in
// the other world listens to; calls for a handler the page has not registered yet wait for it.
const char kShimBody[] = R"JS(
(function () {
  // Documents of other origins get no bridge at all (nor would the channel answer them).
  if (%2.indexOf(window.location.origin) === -1) return;
  if (window.__cwWebkitShim) { window.__cwWebkitShim.define(%1); return; }
  var OUT = 'cw-bridge-out', IN = 'cw-bridge-in';
  function out(message) {
    document.dispatchEvent(new CustomEvent(OUT, { detail: JSON.stringify(message) }));
  }
  var names = {};
  function define(list) {
    Object.keys(names).forEach(function (n) { if (list.indexOf(n) === -1) delete names[n]; });
    list.forEach(function (n) {
      if (!names[n]) names[n] = { postMessage: function (body) {
        out({ type: 'message', name: n, body: body === undefined ? null : body });
      } };
    });
  }
  define(%1);
  window.webkit = window.webkit || {};
  window.webkit.messageHandlers = names;
  window.__cwWebkitShim = { define: define };

  var handlers = {}, waiting = {}, answers = {}, nextId = 1, isReady = false, readyFns = [];
  function invoke(fn, m) {
    fn(m.data, function (answer) {
      if (m.id) out({ type: 'response', id: m.id, data: answer === undefined ? null : answer });
    });
  }
  var bridge = {
    registerHandler: function (name, fn) {
      handlers[name] = fn;
      var held = waiting[name] || [];
      delete waiting[name];
      held.forEach(function (m) { invoke(fn, m); });
    },
    callHandler: function (name, data, answer) {
      var id = 0;
      if (typeof answer === 'function') { id = nextId++; answers[id] = answer; }
      out({ type: 'call', name: String(name), data: data === undefined ? null : data, id: id });
    },
    ready: function (fn) { if (isReady) fn(bridge); else readyFns.push(fn); }
  };
  window.cwBridge = bridge;
  document.addEventListener(IN, function (e) {
    var m;
    try { m = JSON.parse(e.detail); } catch (x) { return; }
    if (m.type === 'ready') {
      if (isReady) return;
      isReady = true;
      var fns = readyFns; readyFns = [];
      fns.forEach(function (fn) { fn(bridge); });
      document.dispatchEvent(new Event('cwbridgeready'));
    } else if (m.type === 'call') {
      if (handlers[m.name]) invoke(handlers[m.name], m);
      else (waiting[m.name] = waiting[m.name] || []).push(m);
    } else if (m.type === 'response') {
      var fn = answers[m.id];
      delete answers[m.id];
      if (fn) fn(m.data);
    }
  });
})();
)JS";

// The relay, in a world the page's scripts cannot see. It says "up" once the channel is there
// and the document has been parsed, so the page's own scripts have registered their handlers.
const char kRelayBody[] = R"JS(
(function () {
  // Only documents of a trusted origin connect; the channel answers nobody else either.
  if (%2.indexOf(window.location.origin) === -1) return;
  if (window.__cwRelay) return;
  window.__cwRelay = true;
  var bridge = null, outbox = [];
  document.addEventListener('cw-bridge-out', function (e) {
    if (typeof e.detail !== 'string') return;
    if (bridge) bridge.receive(e.detail); else outbox.push(e.detail);
  });
  function parsed(fn) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', fn);
    else fn();
  }
  function connect() {
    if (bridge || !(window.qt && window.qt.webChannelTransport)) return false;
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      var b = channel.objects.%1;
      b.deliver.connect(function (json) {
        document.dispatchEvent(new CustomEvent('cw-bridge-in', { detail: json }));
      });
      bridge = b;
      var held = outbox; outbox = [];
      held.forEach(function (m) { b.receive(m); });
      parsed(function () { b.receive(JSON.stringify({ type: 'up' })); });
    });
    return true;
  }
  if (!connect()) parsed(connect);
})();
)JS";

} // namespace

YUserContentController::YUserContentController(QObject *parent) : QObject(parent)
{
}

// A page may outlive its controller, so the scripts are taken out and its later documents get no
// bridge. Messages from a document still loaded end in YScriptBridge, whose pointer to the
// controller is null by then.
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
    QWebEngineScript script;
    script.setName(QString::fromLatin1(kShimName));
    // Both values go into a single arg() call, so a "%2" inside a handler name is not taken for a
    // placeholder.
    script.setSourceCode(
        QString::fromLatin1(kShimBody).arg(namesJson(m_handlerOrder), namesJson(trustedOriginTexts())));
    // Runs before the page's own scripts, which may use window.webkit as soon as they start.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Frames of other sites inside a page get no bridge.
    script.setRunsOnSubFrames(false);
    return script;
}

QWebEngineScript YUserContentController::relayScript() const
{
    // Read from the resources once and shared by all controllers.
    static const QString library = webChannelLibrary();
    QWebEngineScript script;
    script.setName(QString::fromLatin1(kRelayName));
    // arg() works on the relay text alone, so percent signs in the library stay untouched. Here %1
    // is the bridge object's name, not the handler list as in the shim.
    script.setSourceCode(
        library + QStringLiteral("\n")
        + QString::fromLatin1(kRelayBody).arg(QString::fromLatin1(kBridgeObject), namesJson(trustedOriginTexts())));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Must be the world that attachToPage() gives to setWebChannel(), because the channel's
    // transport object exists only there.
    script.setWorldId(kRelayWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// An empty list stands for the service's origin, just as in isTrusted(). The two must follow the
// same rule, or the scripts would connect in documents whose messages received() drops.
QStringList YUserContentController::trustedOriginTexts() const
{
    const QList<QUrl> origins = m_trusted.isEmpty() ? QList<QUrl>{YOrigin::service()} : m_trusted;
    QStringList out;
    for (const QUrl &o : origins)
        out.append(YOrigin::text(o));
    return out;
}

void YUserContentController::setTrustedOrigins(const QList<QUrl> &origins)
{
    // received() and sendToPage() use the new list at once, while a loaded document keeps the list
    // written into its scripts until the next load.
    m_trusted = origins;
    refreshPages();
}

bool YUserContentController::isTrusted(const QUrl &url) const
{
    if (m_trusted.isEmpty())
        return YOrigin::isService(url);
    return std::any_of(m_trusted.cbegin(), m_trusted.cend(), [&](const QUrl &o) { return YOrigin::same(url, o); });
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

// Adding a name again replaces its handler but keeps its place in the order. Only a plain pointer
// is stored, so the name must be removed before the handler is destroyed.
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
    // Remembers that a context was given, so that dispatch() can tell a destroyed context from a
    // function registered without one.
    h.hasContext = context != nullptr;
    h.fn = std::move(fn);
    m_handlers.insert(name, h);
    refreshPages();
    defineHandlersInLoadedPages();
}

void YUserContentController::removeScriptMessageHandlerForName(const QString &name)
{
    // An unknown name ends here and spares the pages a reinstall.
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

// Entries of destroyed pages never match. The pointer leads into m_pages and holds only until that
// list is changed.
YUserContentController::Attached *YUserContentController::find(const QWebEnginePage *page)
{
    for (Attached &a : m_pages) {
        if (a.page && a.page == page)
            return &a;
    }
    return nullptr;
}

const YUserContentController::Attached *YUserContentController::find(const QWebEnginePage *page) const
{
    return const_cast<YUserContentController *>(this)->find(page);
}

void YUserContentController::attachToPage(QWebEnginePage *page)
{
    // A second attach would add another channel and a second set of scripts.
    if (!page || find(page))
        return;
    // Channel and bridge are children of the page and go away with it.
    auto *channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(kBridgeObject), new YScriptBridge(page, this));
    Attached a;
    a.page = page;
    a.channel = channel;
    m_pages.append(a);
    // Takes the entry in the list, not the local copy, because installOn() records in it which
    // scripts it inserted.
    installOn(m_pages.last());
    // The channel lives in the relay's own world for the page's whole life: page scripts never see
    // it, and the relay connects only in documents of a trusted origin. Taking it away between
    // documents would miss the frames the engine makes ahead of a cross-site navigation.
    page->setWebChannel(channel, kRelayWorld);
    // A main-frame navigation ends the current "up" state, so sendToPage() refuses messages until
    // the next document's relay reports. Subframe navigations leave it alone.
    connect(page, &QWebEnginePage::navigationRequested, this, [this, page](QWebEngineNavigationRequest &request) {
        if (request.isMainFrame())
            documentWillChange(page);
    });
}

void YUserContentController::documentWillChange(QWebEnginePage *page)
{
    if (Attached *a = find(page))
        a->up = false;
}

// Needs a live page. The recorded copies let it remove exactly what it put in before, so scripts
// that others added to the page stay. The new set takes effect with the next document.
void YUserContentController::installOn(Attached &attached)
{
    QWebEngineScriptCollection &scripts = attached.page->scripts();
    for (const QWebEngineScript &s : std::as_const(attached.inserted))
        scripts.remove(s);
    attached.inserted.clear();
    attached.inserted.append(shimScript());
    attached.inserted.append(relayScript());
    attached.inserted.append(m_scripts);
    for (const QWebEngineScript &s : std::as_const(attached.inserted))
        scripts.insert(s);
}

void YUserContentController::refreshPages()
{
    // Dropped first because installOn() uses the page without a check.
    m_pages.removeIf([](const Attached &a) { return a.page.isNull(); });
    for (Attached &a : m_pages)
        installOn(a);
}

// The shim's define() deletes names missing from the list and adds new ones, so it serves both
// adding and removing. Documents without a shim, such as those of other origins, skip the call
// through the "&&" test.
void YUserContentController::defineHandlersInLoadedPages()
{
    // The current document keeps its shim; tell it the new names.
    const QString js =
        QStringLiteral("window.__cwWebkitShim && window.__cwWebkitShim.define(%1);").arg(namesJson(m_handlerOrder));
    for (const Attached &a : std::as_const(m_pages)) {
        if (a.page)
            a.page->runJavaScript(js, QWebEngineScript::MainWorld);
    }
}

// Sorts what the relay sends by its type: "message" goes to a handler, "up" opens the way to the
// page, "call" and "response" are passed on as bridgeMessage. Other types are ignored, and so is
// malformed JSON, which parses to an empty object without a type.
void YUserContentController::received(YScriptBridge *bridge, const QString &json)
{
    QWebEnginePage *page = bridge->page();
    Attached *a = find(page);
    // The sender is the page's committed document as the engine knows it, never what the message says.
    if (!a || !isTrusted(page->url())) {
        qCWarning(cwControls) << "script bridge: message from a document of another origin dropped";
        return;
    }
    const QJsonObject m = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString type = m.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("message")) {
        YScriptMessage message;
        message.name = m.value(QStringLiteral("name")).toString();
        message.body = m.value(QStringLiteral("body")).toVariant();
        message.frameURL = page->url();
        message.isMainFrame = true; // the relay runs in main frames only
        message.page = page;
        dispatch(message);
    } else if (type == QLatin1String("up")) {
        // Only the first "up" after a navigation counts, so "ready" and pageSideUp are not
        // repeated.
        if (a->up)
            return;
        // Has to be set before the next call, since sendToPage() refuses a page that is not up.
        // "ready" goes out ahead of the signal, so whatever a listener sends in answer reaches the
        // page after it.
        a->up = true;
        sendToPage(page, QJsonObject{{QStringLiteral("type"), QStringLiteral("ready")}});
        emit pageSideUp(page);
    } else if (type == QLatin1String("call") || type == QLatin1String("response")) {
        emit bridgeMessage(page, m);
    }
}

// Returns true once the message has been handed to the channel, which doesn't mean that the page
// has dealt with it. A page that is unknown, not yet up or now at another origin gives false, and
// nothing is queued for later.
bool YUserContentController::sendToPage(QWebEnginePage *page, const QJsonObject &message)
{
    Attached *a = find(page);
    if (!a || !a->up || !isTrusted(page->url()))
        return false;
    const auto *bridge = a->channel ? a->channel->registeredObjects().value(QString::fromLatin1(kBridgeObject))
                                    : nullptr;
    auto *b = qobject_cast<YScriptBridge *>(const_cast<QObject *>(bridge));
    if (!b)
        return false;
    // The relay is connected to this signal and passes the text to the shim as a document event.
    emit b->deliver(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return true;
}

bool YUserContentController::isPageSideUp(QWebEnginePage *page) const
{
    const Attached *a = find(page);
    return a && a->up;
}

void YUserContentController::dispatch(const YScriptMessage &message)
{
    // Emitted for every message, also when no handler has its name. The lookup follows it, so a
    // handler that a listener adds or removes is already taken into account.
    emit scriptMessageReceived(message);
    auto it = m_handlers.constFind(message.name);
    if (it == m_handlers.constEnd())
        return;
    const Handler h = it.value(); // a handler may remove itself while it runs
    if (h.handler) {
        h.handler->userContentController(this, message);
    } else if (h.fn) {
        // The context was destroyed, and the function may refer to it, so the message is dropped.
        if (h.hasContext && !h.context)
            return;
        h.fn(message);
    }
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YUserContentController.cpp"
