#pragma once
#include <QString>

// Where the service lives and where our data goes. The addresses are fixed at build time; the user
// defaults "APIBaseURL", "WebSiteURL" and "ShopURL", when present, take their place.
class TQAppConfig
{
public:
    static QString apiBaseURL(); // always ends in "/"
    static QString webSiteURL();
    static QString shopURL(); // the shop site's root, opened from the title bar
    static QString bundleIdentifier();
    static QString containerPath(); // "<home>/Library/Containers/<bundle id>"
    static QString streamCachePath(); // containerPath() + "/.Music"
};
