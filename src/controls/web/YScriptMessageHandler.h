#pragma once
// Receives the script messages a page posts under the name it was registered with.
#include "controls/web/YScriptMessage.h"

class YUserContentController;

class YScriptMessageHandler
{
public:
    virtual ~YScriptMessageHandler() = default;
    virtual void userContentController(YUserContentController *controller, const YScriptMessage &message) = 0;
};
