#pragma once
// The message centre's messages: each user's list (from the fixture's "messages"), deleting with
// refusals, and the reply shapes the list may come in.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class MessageEndpoints
{
public:
    static void install(ServiceRouter &router, ServiceContext &ctx);
};
