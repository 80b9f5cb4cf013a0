/*
 * Exchanges JSON messages with the page of one web view through the view's user content
 * controller. An outgoing call is sent at once if the page's side is up; otherwise it waits in a
 * list that is flushed when the controller reports that side up. Calls that want an answer carry a
 * number, which the page's response brings back to find the stored answer function. Incoming calls
 * go to the handler registered under their name.
 */
#include "controls/web/YWebJSBridge.h"

#include "controls/ControlsLog.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebView.h"
#include "controls/web/YWebViewConfiguration.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QWebEnginePage>

namespace {
YUserContentController *controllerOf(YWebView *view)
{
    return view && view->theConfiguration() ? view->theConfiguration()->userContentController() : nullptr;
}
} // namespace

YWebJSBridge *YWebJSBridge::bridgeForWebView(YWebView *view)
{
    // The bridge is a direct child of the view, so a later request finds the first one. The view
    // must not be null.
    if (auto *existing = view->findChild<YWebJSBridge *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new YWebJSBridge(view);
}

YWebJSBridge::YWebJSBridge(YWebView *view) : QObject(view), m_view(view)
{
    YUserContentController *controller = controllerOf(view);
    if (!controller)
        return;
    // The controller may serve other pages too, hence the check. Held calls go out before
    // pageReady, so calls made by its slots come after them.
    connect(controller, &YUserContentController::pageSideUp, this, [this](QWebEnginePage *page) {
        if (m_view && page == m_view->page()) {
            flush();
            emit pageReady();
        }
    });
    connect(controller, &YUserContentController::bridgeMessage, this, &YWebJSBridge::onMessage);
}

void YWebJSBridge::registerHandler(const QString &name, Handler handler)
{
    if (!name.isEmpty() && handler)
        m_handlers.insert(name, std::move(handler));
}

void YWebJSBridge::callHandler(const QString &name, const QVariant &data, Answer answer)
{
    // Id 0 means no answer is wanted, so numbering starts at 1. The answer is stored before
    // sending, ready for the response.
    Call call{name, data, 0};
    if (answer) {
        call.id = m_nextId++;
        m_answers.insert(call.id, std::move(answer));
    }
    if (!send(call))
        m_held.append(call);
}

bool YWebJSBridge::send(const Call &call)
{
    YUserContentController *controller = controllerOf(m_view);
    if (!controller || !controller->isPageSideUp(m_view->page()))
        return false;
    return controller->sendToPage(m_view->page(),
                                  QJsonObject{{QStringLiteral("type"), QStringLiteral("call")},
                                              {QStringLiteral("name"), call.name},
                                              {QStringLiteral("data"), QJsonValue::fromVariant(call.data)},
                                              {QStringLiteral("id"), call.id}});
}

void YWebJSBridge::flush()
{
    // The list is emptied first because calls that still cannot be sent are appended to it again,
    // in their old order.
    QList<Call> held;
    held.swap(m_held);
    for (const Call &call : std::as_const(held)) {
        if (!send(call))
            m_held.append(call);
    }
}

void YWebJSBridge::onMessage(QWebEnginePage *page, const QJsonObject &message)
{
    if (!m_view || page != m_view->page())
        return;
    const QString type = message.value(QStringLiteral("type")).toString();
    const QVariant data = message.value(QStringLiteral("data")).toVariant();
    const int id = message.value(QStringLiteral("id")).toInt();
    if (type == QLatin1String("response")) {
        // Taking the function out lets it run once: a repeated or unknown id yields an empty
        // function and is ignored.
        const Answer answer = m_answers.take(id);
        if (answer)
            answer(data);
        return;
    }
    const QString name = message.value(QStringLiteral("name")).toString();
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd()) {
        qCWarning(cwControls) << "script bridge: the page called an unknown handler" << name;
        return;
    }
    // A handler may keep respond and answer later. The weak pointers make it do nothing once the
    // page or view is gone, as it does for id 0.
    QPointer<QWebEnginePage> from(page);
    QPointer<YWebView> view(m_view);
    const Respond respond = [from, view, id](const QVariant &answer) {
        YUserContentController *controller = controllerOf(view);
        if (!id || !from || !controller)
            return;
        controller->sendToPage(from, QJsonObject{{QStringLiteral("type"), QStringLiteral("response")},
                                                 {QStringLiteral("id"), id},
                                                 {QStringLiteral("data"), QJsonValue::fromVariant(answer)}});
    };
    const Handler handler = it.value(); // may replace itself while it runs
    handler(data, respond);
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YWebJSBridge.cpp"
