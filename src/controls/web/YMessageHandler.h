#pragma once
// Takes the page's cookie text posted as "y_updateCookies" into the shared cookie storage.
#include "controls/web/YScriptMessageHandler.h"

#include <QPointer>

class YWebView;

class YMessageHandler : public YScriptMessageHandler
{
public:
    QPointer<YWebView> webView; // weak: the view owns its handler

    void userContentController(YUserContentController *controller, const YScriptMessage &message) override;
};
