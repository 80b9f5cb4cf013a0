#pragma once
// How our network clients make their QNetworkAccessManager: the service's HTTP client, the image
// loader and the slice downloader each make theirs on their own thread, through here.
class QNetworkAccessManager;
class QObject;

class TQNetworkAccess
{
public:
    // Call on the thread the manager is to live on; `parent` lives there too. What the clients
    // share:
    // - redirects are followed only where no safety is lost (never from https to http); a request
    //   may ask for less (the service's own requests follow the same origin only, the slices none);
    // - time-outs: every request sets its own; one that does not is ended after kIdleBackstopMs
    //   without a byte;
    // - proxy and TLS are the application's: Qt's application proxy and the system's CA store,
    //   which no client changes;
    // - headers: none for all three; each request sets what its server needs.
    static QNetworkAccessManager *makeManager(QObject *parent = nullptr);

    // Longer than any request's own time-out, so that it ends only a request that has none.
    static constexpr int kIdleBackstopMs = 60000;
};
