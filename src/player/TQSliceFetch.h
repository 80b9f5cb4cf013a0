#pragma once
#include "platform/audio/FlacFileCheck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QFile;
class QUrl;

// Fetches one slice file: the body goes to "<dest>.part", and only a reply with status 200
// whose body has the announced length and is a whole FLAC file of the expected format is
// renamed to the destination; a body is cut off the moment it passes the size cap. Only web
// addresses (http, https) of the allowed hosts are fetched, redirects included; anything else
// is refused at once. Lives on the downloader's thread.
//
// What the network or a full disk keeps from us is asked for again, with a growing pause and
// without a limit: an outage costs time, never the slice. Only when the service answers that the
// slice cannot be had (a 4xx status) or sends something that is no slice is it tried a few times
// and then reported as failed. A reply that sends nothing for longer than the audio still to
// play before the slice allows is taken for a dead connection and asked for again on a fresh one.
class TQSliceFetch : public QObject
{
    Q_OBJECT
public:
    struct Policy
    {
        int timeoutMs = 15000;      // no bytes for this long: the attempt fails, whatever lies ahead
        int stallFloorMs = 3000;    // the shortest silence taken for a dead connection (a slow
                                    // server may take longer than a second or two to answer)...
        int stallFloorMaxMs = 4000; // ...doubled for each one in a row, up to this (what an
                                    // outage of dead connections costs once it is over)
        int maxAttempts = 5;        // for answers that the slice cannot be had, and non-slices
        int firstBackoffMs = 100;   // their pause, doubled after each failed attempt
        int maxBackoffMs = 2000;
        int outageBackoffMs = 500;     // no network, a time-out, a server error, a full disk: this
        int outageMaxBackoffMs = 4000; // pause, doubled up to this, with no limit of attempts
        qint64 maxBytes = 64ll << 20;  // far above any slice; a longer body is not one
    };

    TQSliceFetch(QNetworkAccessManager *nam, const QString &url, const QString &dest, const Policy &policy,
                 QObject *parent = nullptr);
    ~TQSliceFetch() override;

    // What the slice must be; set before start().
    void setExpectation(const cwaudio::FlacExpectation &expect) { m_expect = expect; }
    // Hosts a slice may come from; empty: only the URL's own. Set before start().
    void setAllowedHosts(const QStringList &hosts) { m_hosts = hosts; }
    // Milliseconds of audio the device has still to play before it needs this slice (negative:
    // not known, or nothing plays); asked whenever a byte comes. Set before start().
    void setTimeAhead(std::function<qint64()> msAhead) { m_msAhead = std::move(msAhead); }
    // The client for an attempt after a dead connection, whose connections are all new. Without
    // it the fetch makes one of its own. Set before start().
    void setFreshClient(std::function<QNetworkAccessManager *()> fresh) { m_fresh = std::move(fresh); }

    void start();
    // Ends the fetch without a report; the partial file is removed.
    void cancel();
    // The slice is no longer wanted: the next failure is reported instead of tried again.
    void endAtNextFailure() { m_lastTry = true; }
    // Between two attempts (nothing on the network for it now).
    bool waitsToRetry() const { return m_retry.isActive(); }

    QString url() const { return m_url; }
    QString destination() const { return m_dest; }
    int attempts() const { return m_attempts; }
    // The client of the attempt under way (or the next one).
    QNetworkAccessManager *client() const { return m_nam; }

signals:
    // Exactly one of these per fetch that is not cancelled.
    void finished();
    void failed(const QString &error);
    // An attempt could not be written: the disk under the destination is full. It is tried
    // again, as for an outage.
    void diskFull(const QString &why);

private:
    // How an attempt failed, and so what comes next.
    enum class Failure {
        Outage,    // the network, a time-out or the server: again, without a limit
        DiskFull,  // the same, and told
        CannotHave // the service says no, or sent no slice: a few times, then reported
    };
    void attempt();
    void onReadyRead();
    void onFinished();
    void fail(Failure kind, const QString &why);
    void discardPart();
    bool isAllowed(const QUrl &url) const;
    // How long a reply may send nothing now.
    int idleAllowanceMs() const;
    bool writeChunk(const QByteArray &chunk);

    QNetworkAccessManager *m_nam;
    QNetworkAccessManager *m_own = nullptr; // made after a dead connection when no client is given
    QString m_url;
    QString m_dest;
    Policy m_policy;
    cwaudio::FlacExpectation m_expect;
    QStringList m_hosts;
    std::function<qint64()> m_msAhead;
    std::function<QNetworkAccessManager *()> m_fresh;
    int m_attempts = 0;
    int m_refusals = 0;      // attempts that ended with "cannot be had"
    int m_outages = 0;       // failures in a row that are tried again without a limit
    int m_stalls = 0;        // dead connections in a row
    bool m_tooLarge = false; // this attempt's body passed the cap
    bool m_refused = false;  // no web address of an allowed host: not tried again
    bool m_stalled = false;  // this attempt's reply went silent and was ended
    bool m_writeFailed = false;
    bool m_noSpace = false; // ...because the disk is full
    bool m_done = false;
    bool m_lastTry = false;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QFile> m_part;
    QElapsedTimer m_attemptClock;
    QTimer m_retry;
    QTimer m_idle;
};
