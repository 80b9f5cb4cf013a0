#include "controls/web/YScriptBridge.h"

#include "controls/web/YUserContentController.h"

#include <QWebEnginePage>

YScriptBridge::YScriptBridge(QWebEnginePage *page, YUserContentController *controller)
    : QObject(page)
    , m_page(page)
    , m_controller(controller)
{
}

void YScriptBridge::receive(const QString &json)
{
    if (m_controller)
        m_controller->received(this, json);
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YScriptBridge.cpp"
