#pragma once
// Comments, device registration, membership, coupons and the update check.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class AccountEndpoints
{
public:
    static void install(ServiceRouter &router, ServiceContext &ctx);
};
