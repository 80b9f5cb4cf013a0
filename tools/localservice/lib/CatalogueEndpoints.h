#pragma once
// Home, albums, categories, filters, charts and the service's song lists.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class CatalogueEndpoints
{
public:
    static void install(ServiceRouter &router, ServiceContext &ctx);
};
