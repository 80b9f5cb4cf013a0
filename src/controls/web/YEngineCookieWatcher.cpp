/*
 * Keeps a list of a profile's engine cookies by following the store's added and removed signals,
 * and passes their attributes on to the shared storage. Either side may learn of a cookie first:
 * onAdded() serves a page report that came before the engine's, completeStoredCookie() one that
 * came after.
 */
#include "controls/web/YEngineCookieWatcher.h"

#include "controls/web/YCookieStorage.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

YEngineCookieWatcher *YEngineCookieWatcher::watch(QWebEngineProfile *profile)
{
    // The constructor makes the watcher a child of the profile, which is how a second call finds
    // it.
    if (auto *existing = profile->findChild<YEngineCookieWatcher *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new YEngineCookieWatcher(profile);
}

YEngineCookieWatcher::YEngineCookieWatcher(QWebEngineProfile *profile) : QObject(profile)
{
    QWebEngineCookieStore *store = profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &YEngineCookieWatcher::onAdded);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &YEngineCookieWatcher::onRemoved);
    // Comes after the connections, because the cookies already in the store are reported through
    // cookieAdded.
    store->loadAllCookies();
}

static bool sameIdentity(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

void YEngineCookieWatcher::onAdded(const QNetworkCookie &cookie)
{
    // A cookie set again with a new value or date takes the place of its old entry.
    m_cookies.removeIf([&](const QNetworkCookie &c) { return sameIdentity(c, cookie); });
    m_cookies.append(cookie);
    // The page may have reported this cookie before the engine told us about it.
    YCookieStorage::sharedHTTPCookieStorage()->adoptAttributes(cookie);
    emit engineCookieAdded(cookie);
}

void YEngineCookieWatcher::onRemoved(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &c) { return sameIdentity(c, cookie); });
}

void YEngineCookieWatcher::completeStoredCookie(const QNetworkCookie &stored) const
{
    for (const QNetworkCookie &c : m_cookies) {
        // The value must agree too, so an outdated engine cookie gives nothing away;
        // adoptAttributes() then checks the domain.
        if (c.name() == stored.name() && c.value() == stored.value())
            YCookieStorage::sharedHTTPCookieStorage()->adoptAttributes(c);
    }
}

// Kept in this object so that nothing else of the library pulls in the web engine.
#include "moc_YEngineCookieWatcher.cpp"
