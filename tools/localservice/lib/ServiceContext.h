#pragma once
// What the endpoint handlers share: the catalogue, the per-user state and the service's own address.
#include "ServiceCatalogue.h"
#include "ServiceUserState.h"

#include <QString>

struct ServiceContext
{
    ServiceCatalogue catalogue;
    ServiceUserState state;
    QString baseUrl; // "http://127.0.0.1:<port>/"
    QString homeVariant = QStringLiteral("full"); // which page of "homePages" streaming/home/get answers
};
