#pragma once
#include "platform/audio/FlacFileCheck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;
class QFile;
class QUrl;

// Fetches one slice file: the body goes to "<dest>.part", and only a reply with status 200
// whose body has the announced length and is a whole FLAC file of the expected format is
// renamed to the destination; a body is cut off the moment it passes the size cap. Only web
// addresses (http, https) of the allowed hosts are fetched, redirects included; anything else
// is refused at once. Failures are retried with a growing pause up to a cap of attempts, then
// reported. Lives on the downloader's thread.
class TQSliceFetch : public QObject
{
    Q_OBJECT
public:
    struct Policy
    {
        int timeoutMs = 15000;     // no bytes for this long: the attempt fails
        int maxAttempts = 5;
        int firstBackoffMs = 100;  // doubled after each failed attempt
        int maxBackoffMs = 2000;
        qint64 maxBytes = 64ll << 20; // far above any slice; a longer body is not one
    };

    TQSliceFetch(QNetworkAccessManager *nam, const QString &url, const QString &dest, const Policy &policy,
                 QObject *parent = nullptr);
    ~TQSliceFetch() override;

    // What the slice must be; set before start().
    void setExpectation(const cwaudio::FlacExpectation &expect) { m_expect = expect; }
    // Hosts a slice may come from; empty: only the URL's own. Set before start().
    void setAllowedHosts(const QStringList &hosts) { m_hosts = hosts; }

    void start();
    // Ends the fetch without a report; the partial file is removed.
    void cancel();

    QString url() const { return m_url; }
    QString destination() const { return m_dest; }
    int attempts() const { return m_attempts; }

signals:
    // Exactly one of these per fetch that is not cancelled.
    void finished();
    void failed(const QString &error);

private:
    void attempt();
    void onReadyRead();
    void onFinished();
    void fail(const QString &why);
    void discardPart();
    bool isAllowed(const QUrl &url) const;

    QNetworkAccessManager *m_nam;
    QString m_url;
    QString m_dest;
    Policy m_policy;
    cwaudio::FlacExpectation m_expect;
    QStringList m_hosts;
    int m_attempts = 0;
    bool m_tooLarge = false; // this attempt's body passed the cap
    bool m_refused = false;  // no web address of an allowed host: not tried again
    bool m_done = false;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QFile> m_part;
    QTimer m_retry;
    QTimer m_idle;
};
