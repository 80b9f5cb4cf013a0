#pragma once
// Track details, slice indexes, the free trial, favourites and the user's own song lists.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class CollectionEndpoints
{
public:
    // More devices than this online for one user make the slice index answer "1301".
    static constexpr int MaxDevices = 3;
    static void install(ServiceRouter &router, ServiceContext &ctx);
};
