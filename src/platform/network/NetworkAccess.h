#pragma once
// HTTP as the program uses it. Qt's network library, with the Kerberos and proxy libraries behind
// it, serves it from a module of its own (libcw_network.so) that is opened when the first request
// is made: a launch loads none of them. The module holds none of the program's code;
// these interfaces are all it shares with it.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QIODevice;

namespace cwnet {

// The values of QNetworkRequest::RedirectPolicy.
enum class RedirectPolicy { Manual = 0, NoLessSafe = 1, SameOrigin = 2, UserVerified = 3 };

// Values of QNetworkReply::NetworkError that the program names.
inline constexpr int kNoError = 0;
inline constexpr int kUnknownNetworkError = 99;

struct NetworkRequest
{
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> rawHeaders;
    QByteArray contentType; // empty: no Content-Type header
    RedirectPolicy redirectPolicy = RedirectPolicy::NoLessSafe;
    int maxRedirects = 50;
    int transferTimeoutMs = 0; // 0: none
    bool systemTls = false;    // the system's default TLS configuration (CA store) set on the request
};

// One request under way, and its reply. Belongs to the access that made it and dies with it at the
// latest; used on that access's thread. Each callback is dropped when its `context` goes.
class NetworkReply : public QObject
{
public:
    using QObject::QObject;

    // The reply's body as it arrives; closed once the request is aborted.
    virtual QIODevice *body() = 0;
    virtual int httpStatus() const = 0; // 0 when no reply came
    virtual QByteArray contentType() const = 0;
    virtual qint64 contentLength() const = 0; // -1 when the reply announces none
    virtual QUrl redirectionTarget() const = 0;
    virtual int error() const = 0; // QNetworkReply::NetworkError
    virtual QString errorString() const = 0;
    virtual void abort() = 0;
    // What the network may hold of the body before it is read.
    virtual void setReadBufferSize(qint64 bytes) = 0;
    // Lets a redirect reported to onRedirected go on (UserVerified policy).
    virtual void allowRedirect() = 0;

    virtual void onMetaDataChanged(QObject *context, std::function<void()> callback) = 0;
    virtual void onReadyRead(QObject *context, std::function<void()> callback) = 0;
    virtual void onDownloadProgress(QObject *context, std::function<void(qint64 received, qint64 total)> callback) = 0;
    virtual void onRedirected(QObject *context, std::function<void(const QUrl &to)> callback) = 0;
    virtual void onFinished(QObject *context, std::function<void()> callback) = 0;
    // Drops every callback given with `context`.
    virtual void dropCallbacks(QObject *context) = 0;
};

// What makes requests for one thread (a QNetworkAccessManager): made, used and deleted there.
class NetworkAccess
{
public:
    virtual ~NetworkAccess() = default;
    virtual NetworkReply *get(const NetworkRequest &request) = 0;
    virtual NetworkReply *send(const NetworkRequest &request, const QByteArray &verb, const QByteArray &body) = 0;

    // An access for the calling thread. When the module cannot be opened, every request of it
    // fails, soon after it is made, with the reason.
    static std::unique_ptr<NetworkAccess> make();
};

// What the module offers.
struct NetworkEntry
{
    // An access for the calling thread.
    NetworkAccess *(*makeAccess)();
};

#define CW_NETWORK_ENTRY "cw_network_entry"

// The module's file name.
inline constexpr const char *kNetworkModule = "libcw_network.so";

// The module, opened once, on first use from any thread, through the program's library path
// (its run path); null, after one warning, when it cannot be opened.
const NetworkEntry *networkModule();

} // namespace cwnet
