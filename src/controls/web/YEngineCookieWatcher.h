#pragma once
// Mirrors a web engine profile's own cookie store. The page's document.cookie text carries
// neither the Secure flag nor the expiry date; the engine's store has both, so cookies the
// pages report are completed from here.
#include <QList>
#include <QNetworkCookie>
#include <QObject>

class QWebEngineProfile;

class YEngineCookieWatcher : public QObject
{
    Q_OBJECT
public:
    // The one watcher of this profile, made on first use and owned by the profile.
    static YEngineCookieWatcher *watch(QWebEngineProfile *profile);

    QList<QNetworkCookie> engineCookies() const { return m_cookies; }
    // Copies Secure and expiry from the engine's cookies of this name into the shared storage.
    void completeStoredCookie(const QNetworkCookie &stored) const;

signals:
    void engineCookieAdded(const QNetworkCookie &cookie);

private:
    explicit YEngineCookieWatcher(QWebEngineProfile *profile);
    void onAdded(const QNetworkCookie &cookie);
    void onRemoved(const QNetworkCookie &cookie);

    QList<QNetworkCookie> m_cookies;
};
