#pragma once
// What the endpoint handlers share: the catalogue, the per-user state and the service's own address.
#include "ServiceCatalogue.h"
#include "ServiceUserState.h"

#include <QString>

// How the web pages answer, switched by tests (and left at the defaults for a person trying it).
struct WebPageSwitches
{
    // Shape of the login platform list: "normal", "twoWechat", "noWechat", "empty", "missing",
    // "notArray", "oddNames" (names that need encoding in a path).
    QString platforms = QStringLiteral("normal");
    // What the member page does once it has the user: "manual" (buttons), "success", "cancel",
    // "noStatus", "notObject", "nothing".
    QString memberPage = QStringLiteral("manual");
    // The member page embeds the second origin's member page in a frame.
    bool memberPageFrame = false;
};

struct ServiceContext
{
    ServiceCatalogue catalogue;
    ServiceUserState state;
    QString baseUrl;         // "http://127.0.0.1:<port>/"
    QString secondOriginUrl; // "http://127.0.0.1:<other port>/" once a second origin listens
    WebPageSwitches web;
    QString homeVariant = QStringLiteral("full"); // which page of "homePages" streaming/home/get answers
    // Non-zero: a paged reply (search hits, favourites, category results, song lists of a category,
    // album lists, a song list's comments) holds up to this many entries, whatever page size the
    // request asks for; for tests of replies larger than the client asks for.
    qint64 pageSize = 0;
};
