#pragma once
// The application's one cookie storage, shared by every web view and usable from any thread.
#include <QMutex>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>

class YCookieStorage : public QObject
{
    Q_OBJECT
public:
    static YCookieStorage *sharedHTTPCookieStorage();

    // Stored cookies in storage order (oldest first).
    QList<QNetworkCookie> cookies() const;
    // Cookies whose domain the host matches (RFC 6265 domain match), in storage order;
    // secure cookies only for https.
    QList<QNetworkCookie> cookiesForURL(const QUrl &url) const;

    // Replaces a stored cookie of the same name, domain and path, else appends.
    void setCookie(const QNetworkCookie &cookie);
    void deleteCookie(const QNetworkCookie &cookie);
    void removeAllCookies();

    // Gives the stored session cookie that a page reported (name and value, host-matched)
    // the Secure flag and expiry date the engine knows for it; true when one was changed.
    bool adoptAttributes(const QNetworkCookie &engineCookie);

    static bool domainMatches(const QString &host, const QString &cookieDomain);

signals:
    void cookiesChanged();

private:
    YCookieStorage() = default;
    static bool sameIdentity(const QNetworkCookie &a, const QNetworkCookie &b);

    mutable QMutex m_lock;
    QList<QNetworkCookie> m_cookies;
};
