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

    // The database's folder: "$XDG_DATA_HOME/<bundle id>" (by default ~/.local/share/<bundle id>).
    static QString dataPath();
    // The caches' folder: "$XDG_CACHE_HOME/<bundle id>" (by default ~/.cache/<bundle id>).
    static QString cachePath();
    static QString streamCachePath(); // cachePath() + "/.Music"
    // Where earlier builds kept all of it: "<home>/Library/Containers/<bundle id>".
    static QString earlierContainerPath();

    // Once per process, before the first of the two paths above is answered: moves what an
    // earlier build left in its container into the data and cache folders, and makes both
    // folders the user's alone. A move that fails leaves the old files where they are.
    static void prepareFolders();
};
