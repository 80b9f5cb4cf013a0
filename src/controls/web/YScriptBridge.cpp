#include "controls/web/YScriptBridge.h"

#include "controls/web/YUserContentController.h"

#include <QWebEnginePage>

YScriptBridge::YScriptBridge(QWebEnginePage *page, YUserContentController *controller)
    : QObject(page)
    , m_page(page)
    , m_controller(controller)
{
}

void YScriptBridge::postMessage(const QString &name, const QVariant &body, const QString &frameUrl)
{
    if (!m_controller)
        return;
    YScriptMessage message;
    message.name = name;
    message.body = body;
    message.frameURL = QUrl(frameUrl);
    if (!message.frameURL.isValid() && m_page)
        message.frameURL = m_page->url();
    // The shim is injected into the main frame only.
    message.isMainFrame = true;
    message.page = m_page;
    m_controller->dispatch(message);
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YScriptBridge.cpp"
