/*
 * Builds requests and downloads on the caller's thread, hands them to HTTPWorker and brings their
 * outcome back to the main thread. POST and GET wrap their callbacks in a Delivery, which travels
 * inside the transfer's done function; the worker thread parses the reply there and posts the
 * result on. Downloads do the same with closures of their own and have no spinner. The time-out
 * and the spinner counter are shared by all calling threads, hence atomic. Delivery needs a living
 * QCoreApplication; without one the outcome is dropped.
 */
#include "net/HTTPTool.h"

#include "foundation/TQUserManager.h"
#include "net/HTTPReplyReader.h"
#include "net/HTTPWorker.h"
#include "net/NetLog.h"
#include "platform/TQHardwareUUID.h"
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

namespace {

std::atomic<int> g_timeoutMs{30000};
// Starts at 1 because a Delivery uses 0 for a request without a spinner.
std::atomic<quint64> g_nextSpinner{1};

// One line for each failed request or download, whoever asked for it: where it went (without the
// query, which may carry what the user typed) and why.
void logFailure(const char *what, const QUrl &url, const HTTPError &error)
{
    qCWarning(cwNet).noquote() << what << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                               << "failed:" << error.description;
}

// Where a request's callbacks go: always the main thread, later, and never to a destroyed caller.
struct Delivery
{
    // Either callback may be empty; deliver() tests it before the call.
    HTTPTool::Success success;
    HTTPTool::Failure failure;
    QPointer<QObject> context;
    // A null QPointer alone can't tell "no context was given" from "the context was destroyed";
    // this flag does. Without it, a request made without a context would never get its callback.
    bool hasContext = false;
    quint64 spinner = 0; // the request's spinner id; 0: it shows none
    QUrl url;

    // Runs on the network thread: the reply is read and parsed there, the callbacks run on the
    // main thread.
    void deliver(const HTTPTransferResult &result) const
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        QJsonObject reply;
        const HTTPError error = HTTPReplyReader::read(result, &reply);
        // The posted call takes its own copy, since this Delivery lives in the transfer's done
        // function and may be gone by the time the main thread gets to it.
        Delivery d = *this;
        TQQueuedCall::post(app, [d, error, reply] {
            if (error.isError())
                logFailure("request to", d.url, error);
            // The context is tested here, on the main thread and right before the callback, not
            // when the reply arrives: the caller may be destroyed while the call waits in the
            // queue.
            if (!d.hasContext || d.context) {
                if (error.isError()) {
                    if (d.failure)
                        d.failure(error);
                } else if (d.success) {
                    d.success(reply);
                }
            }
            // Sent even when the callbacks were dropped, so that each started spinner gets its
            // matching end.
            if (d.spinner)
                emit HTTPWorker::shared()->spinnerRequestEnded(d.spinner);
            emit HTTPWorker::shared()->delivered(d.url);
        });
    }
};

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json, text/json, text/javascript, text/plain, text/html");
    return request;
}

Delivery makeDelivery(bool showHUD, HTTPTool::Success success, HTTPTool::Failure failure, QObject *context)
{
    Delivery d;
    // The spinner first, before anything else of the request.
    if (showHUD) {
        // fetch_add answers the value before the addition, so the first spinner gets 1, the next
        // 2, and two threads never share one.
        d.spinner = g_nextSpinner.fetch_add(1);
        emit HTTPWorker::shared()->spinnerRequestStarted(d.spinner);
    }
    d.success = std::move(success);
    d.failure = std::move(failure);
    d.context = context;
    // Recorded while the pointer is known to be what the caller passed; later d.context may turn
    // null by itself.
    d.hasContext = context != nullptr;
    return d;
}

} // namespace

void HTTPTool::setRequestTimeout(int ms)
{
    // Zero or a negative value brings back 30000 ms. Each transfer copies the value when it is
    // built, so a change leaves those already submitted as they are.
    g_timeoutMs = ms > 0 ? ms : 30000;
}

int HTTPTool::requestTimeout()
{
    return g_timeoutMs.load();
}

HTTPWorker *HTTPTool::ToolManager()
{
    return HTTPWorker::shared();
}

QByteArray HTTPTool::envelope(const std::optional<QJsonObject> &parameters)
{
    // Read afresh each time, so a login or logout counts from the next request on.
    const QString coraWaveId = TQUserManager::shared()->getUserInfo()->coraWaveId;
    // The user id is put in as an empty string when it is null, so the header has both keys
    // whether or not there is an id.
    QJsonObject root{
        {QStringLiteral("header"),
         QJsonObject{{QStringLiteral("coraWaveId"), coraWaveId.isNull() ? QString(QLatin1String("")) : coraWaveId},
                     {QStringLiteral("imei"), TQHardwareUUID::thisMachine()}}}};
    // Absent and empty differ: std::nullopt leaves "content" out, while an empty object is sent as
    // "content": {}.
    if (parameters)
        root.insert(QStringLiteral("content"), *parameters);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void HTTPTool::POST(const QString &url, const std::optional<QJsonObject> &parameters, bool showHUD, Success success,
                    Failure failure, QObject *context)
{
    // Comes before the request is built, since it announces the spinner.
    Delivery d = makeDelivery(showHUD, std::move(success), std::move(failure), context);
    HTTPTransfer t;
    t.request = makeRequest(QUrl(url));
    // Must be set before the lambda below copies d, or the log line and the delivered signal would
    // carry an empty URL.
    d.url = t.request.url();
    t.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // The body carries the user's id: it follows a redirect only to the same scheme, host and port.
    t.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    t.verb = "POST";
    t.body = envelope(parameters);
    t.timeoutMs = requestTimeout();
    t.done = [d](const HTTPTransferResult &r) { d.deliver(r); };
    HTTPWorker::shared()->submit(std::move(t));
}

void HTTPTool::GET(const QString &url, const std::optional<QJsonObject> &parameters, bool showHUD, Success success,
                   Failure failure, QObject *context)
{
    Delivery d = makeDelivery(showHUD, std::move(success), std::move(failure), context);
    QUrl u(url);
    // Without parameters the URL goes out exactly as given. Otherwise the new items are added
    // after those already in its query.
    if (parameters && !parameters->isEmpty()) {
        QUrlQuery query(u);
        for (auto it = parameters->begin(); it != parameters->end(); ++it) {
            const QJsonValue v = it.value();
            // Each value becomes plain text: true gives "1", 42 gives "42" and 3.7 gives "3", as
            // toInteger() falls back to the truncated double. Whole numbers don't pass through the
            // double, which would round large ones. Anything else is written as JSON inside a
            // one-element array whose brackets are then cut off: [1,2] becomes "[[1,2]]" and ends
            // as "[1,2]", null ends as "null".
            const QString text = v.isString() ? v.toString()
                                 : v.isBool() ? (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                 : v.isDouble()
                                     ? QString::number(v.toInteger(qint64(v.toDouble())))
                                     : QString::fromUtf8(
                                         QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
            query.addQueryItem(it.key(), text);
        }
        u.setQuery(query);
    }
    HTTPTransfer t;
    t.request = makeRequest(u);
    // Logged and signalled with the query included in the signal; logFailure() strips it for the
    // log.
    d.url = u;
    t.verb = "GET";
    t.timeoutMs = requestTimeout();
    t.done = [d](const HTTPTransferResult &r) { d.deliver(r); };
    HTTPWorker::shared()->submit(std::move(t));
}

void HTTPTool::downloadWithurl(const QString &url, const QString &destinationPath, DownloadDone success,
                               Failure failure, Progress progress, Destination destination, QObject *context)
{
    // Runs at once on the calling thread, before anything is submitted; the path it answers is
    // also the one success receives.
    const QString path = destination ? destination(destinationPath) : destinationPath;
    QPointer<QObject> ctx(context);
    const bool hasContext = context != nullptr;
    HTTPDownload d;
    d.request = makeRequest(QUrl(url));
    d.destinationPath = path;
    d.idleTimeoutMs = requestTimeout();
    if (progress) {
        // The worker thread calls this for each progress step; the step is posted on and dropped
        // there if the context has gone by then.
        d.progress = [progress, ctx, hasContext](qint64 received, qint64 total) {
            if (QCoreApplication *app = QCoreApplication::instance())
                TQQueuedCall::post(app, [=] {
                    if (!hasContext || ctx)
                        progress(received, total);
                });
        };
    }
    // The closure is stored inside d, which is moved away below, so it keeps its own copies of the
    // path and the URL.
    d.done = [success, failure, ctx, hasContext, path, asked = d.request.url()](const HTTPTransferResult &r,
                                                                                const QString &fileError) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        TQQueuedCall::post(app, [=] {
            HTTPError e;
            e.httpStatus = r.httpStatus;
            e.networkError = r.networkError;
            // The same order as HTTPReplyReader::read(): the time-out first, because its abort
            // also leaves a network error behind, then the status, then the network.
            if (r.timedOut) {
                e.code = HTTPError::Timeout;
                e.description = QStringLiteral("The download timed out.");
            } else if (r.httpStatus != 0 && (r.httpStatus < 200 || r.httpStatus > 299)) {
                e.code = HTTPError::HttpStatus;
                e.description = QStringLiteral("Download failed: HTTP status %1").arg(r.httpStatus);
            } else if (r.networkError != QNetworkReply::NoError) {
                e.code = HTTPError::Network;
                e.description = r.errorString;
            } else if (!fileError.isEmpty()) {
                // A destination that can't be opened ends here: nothing was sent, so the result
                // still has status 0 and no network error.
                e.code = HTTPError::File;
                e.description = fileError;
            }
            if (e.isError())
                logFailure("download of", asked, e);
            if (!hasContext || ctx) {
                if (e.isError()) {
                    if (failure)
                        failure(e);
                } else if (success) {
                    success(path);
                }
            }
            // Emitted after the callbacks and also when they were dropped, so that code waiting
            // for the download is not left hanging.
            emit HTTPWorker::shared()->delivered(asked);
        });
    };
    HTTPWorker::shared()->submitDownload(std::move(d));
}
