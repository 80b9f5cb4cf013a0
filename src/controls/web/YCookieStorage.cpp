/*
 * Keeps the cookies in one list behind a mutex. Writers change the list under the lock, release it
 * and then announce the change; readers get a copy and work on that without the lock. Cookies
 * reported by a page arrive through setCookie(), and adoptAttributes() later adds what the web
 * engine knows about them.
 */
#include "controls/web/YCookieStorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>

YCookieStorage *YCookieStorage::sharedHTTPCookieStorage()
{
    // The object belongs to the thread that makes the first call, and cookiesChanged is emitted
    // there, so that call should come from the main thread.
    static YCookieStorage *storage = new YCookieStorage; // lives for the application's life
    return storage;
}

static QString bareDomain(const QString &domain)
{
    return domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
}

// "shop.example.com" matches ".example.com", but "myexample.com" does not, because the dot before
// the domain is part of the comparison.
bool YCookieStorage::domainMatches(const QString &host, const QString &cookieDomain)
{
    const QString h = host.toLower();
    const QString d = bareDomain(cookieDomain).toLower();
    if (h.isEmpty() || d.isEmpty())
        return false;
    return h == d || h.endsWith(QLatin1Char('.') + d);
}

// The leading dot counts here: ".example.com" and "example.com" are two different cookies.
bool YCookieStorage::sameIdentity(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && a.domain().compare(b.domain(), Qt::CaseInsensitive) == 0 && a.path() == b.path();
}

QList<QNetworkCookie> YCookieStorage::cookies() const
{
    QMutexLocker lock(&m_lock);
    return m_cookies;
}

QList<QNetworkCookie> YCookieStorage::cookiesForURL(const QUrl &url) const
{
    const bool https = url.scheme() == QLatin1String("https");
    QList<QNetworkCookie> out;
    for (const QNetworkCookie &c : cookies()) {
        if (!domainMatches(url.host(), c.domain()))
            continue;
        if (c.isSecure() && !https)
            continue;
        out.append(c);
    }
    return out;
}

// Emits directly on the storage's own thread and queues the signal from any other. Call it only
// after the lock is released: an observer that runs at once and calls cookies() would otherwise
// block on the same mutex.
static void notifyChanged(YCookieStorage *storage)
{
    // Observers live on the main thread; writers may not.
    QMetaObject::invokeMethod(storage, &YCookieStorage::cookiesChanged, Qt::AutoConnection);
}

void YCookieStorage::setCookie(const QNetworkCookie &cookie)
{
    {
        QMutexLocker lock(&m_lock);
        auto it = std::find_if(m_cookies.begin(), m_cookies.end(),
                               [&](const QNetworkCookie &c) { return sameIdentity(c, cookie); });
        // Replacing in place keeps the cookie's position, so the order is that of first storing.
        if (it != m_cookies.end())
            *it = cookie;
        else
            m_cookies.append(cookie);
    }
    notifyChanged(this);
}

void YCookieStorage::deleteCookie(const QNetworkCookie &cookie)
{
    {
        QMutexLocker lock(&m_lock);
        m_cookies.removeIf([&](const QNetworkCookie &c) { return sameIdentity(c, cookie); });
    }
    // Sent even when no stored cookie matched.
    notifyChanged(this);
}

void YCookieStorage::removeAllCookies()
{
    {
        QMutexLocker lock(&m_lock);
        m_cookies.clear();
    }
    notifyChanged(this);
}

bool YCookieStorage::adoptAttributes(const QNetworkCookie &engineCookie)
{
    bool changed = false;
    {
        QMutexLocker lock(&m_lock);
        // The stored cookie's domain plays the host here: one stored for "shop.example.com" takes
        // the attributes of an engine cookie for ".example.com", but not the other way round.
        const QString engineHost = bareDomain(engineCookie.domain());
        for (QNetworkCookie &c : m_cookies) {
            if (c.name() != engineCookie.name() || c.value() != engineCookie.value())
                continue;
            // A page cookie is stored for the page's host; the engine's may be for a parent domain.
            if (!domainMatches(bareDomain(c.domain()), engineHost))
                continue;
            // Cookies that already agree are passed over, so repeated engine reports raise no
            // signal.
            if (c.isSecure() == engineCookie.isSecure() && c.expirationDate() == engineCookie.expirationDate())
                continue;
            c.setSecure(engineCookie.isSecure());
            c.setExpirationDate(engineCookie.expirationDate());
            changed = true;
        }
    }
    if (changed)
        notifyChanged(this);
    return changed;
}
