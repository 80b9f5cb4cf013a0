#include "controls/web/YWebViewConfiguration.h"

#include "controls/web/YUserContentController.h"

#include <QWebEngineProfile>

YWebViewConfiguration::YWebViewConfiguration(QObject *parent) : QObject(parent)
{
}

void YWebViewConfiguration::setUserContentController(YUserContentController *controller)
{
    m_controller = controller;
    if (controller && !controller->parent())
        controller->setParent(this);
}

QWebEngineProfile *YWebViewConfiguration::profile() const
{
    return m_profile ? m_profile.data() : QWebEngineProfile::defaultProfile();
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YWebViewConfiguration.cpp"
