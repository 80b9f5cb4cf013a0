#pragma once
// The service's web pages: login (phone, platforms, WeChat), register, the member area with its
// script bridge, the settings pages, and the list of login platforms. The same routes answer on
// a second origin, where they stand for pages of someone else offering a result.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class WebPages
{
public:
    static void install(ServiceRouter &router, ServiceContext &ctx);

    // "http://host:port" of the request, from its Host header.
    static QString originOf(const ServiceRequest &request);
};
