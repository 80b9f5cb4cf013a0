/*
 * Runs transfers and downloads on one thread with one QNetworkAccessManager. submit() and
 * submitDownload() count the work, signal it and queue it to the worker thread, where start() and
 * startDownload() wire up the reply's signals. State that outlives those functions, such as flags,
 * buffers and the save file, sits in shared pointers held by the signal handlers. The finished
 * handler lowers the count and calls done, except when a redirect carries the transfer on.
 * shutdown() deletes the manager on its own thread before stopping that thread.
 */
#include "net/HTTPWorker.h"
#include "platform/TQLongLived.h"
#include "platform/TQNetworkAccess.h"
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
// Raised on the submitting thread and lowered on the worker thread, hence atomic.
std::atomic<int> g_inFlight{0};

// Without an HTTP status the attribute is invalid and toInt() gives 0, which readers take as "no
// reply arrived". The body and tooLarge are left to the caller.
HTTPTransferResult resultOf(QNetworkReply *reply, bool timedOut)
{
    HTTPTransferResult r;
    r.networkError = reply->error();
    r.errorString = reply->errorString();
    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    r.timedOut = timedOut;
    return r;
}

// Where a finished reply redirects to, when the transfer may follow it there: the same scheme,
// host and port, and redirects left. Empty otherwise.
QUrl sameOriginTarget(QNetworkReply *reply, const QNetworkRequest &request)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A refused redirect is not an error here: the 3xx reply becomes the result, and
    // HTTPReplyReader reports it as an HTTP status failure.
    if (!redirect || !location.isValid() || request.maximumRedirectsAllowed() <= 0)
        return {};
    const QUrl from = request.url();
    const QUrl to = from.resolved(location);
    if (to.scheme() != from.scheme() || to.host() != from.host() || to.port() != from.port())
        return {};
    return to;
}
} // namespace

HTTPWorker::HTTPWorker() = default;

HTTPWorker *HTTPWorker::create()
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("cw.net"));
    auto *worker = new HTTPWorker;
    worker->m_thread = thread;
    // From here on, calls queued to the worker run in the new thread's event loop.
    worker->moveToThread(thread);
    thread->start();
    // The manager must die on its own thread before the application's statics do.
    qAddPostRoutine(&HTTPWorker::shutdown);
    return worker;
}

HTTPWorker *HTTPWorker::make()
{
    return TQLongLived<HTTPWorker>::make(&HTTPWorker::create);
}

HTTPWorker *HTTPWorker::shared()
{
    return TQLongLived<HTTPWorker>::get("HTTPWorker", &HTTPWorker::create);
}

void HTTPWorker::shutdown()
{
    HTTPWorker *worker = TQLongLived<HTTPWorker>::ifMade();
    // Nothing to stop when no worker was made or its thread has already ended.
    if (!worker || !worker->m_thread->isRunning())
        return;
    QThread *thread = worker->m_thread;
    // The delete needs the worker's event loop, so it must come before quit() ends that loop.
    TQQueuedCall::block(worker, [worker] {
        delete worker->m_manager;
        worker->m_manager = nullptr;
    });
    thread->quit();
    thread->wait();
}

int HTTPWorker::inFlight() const
{
    return g_inFlight.load();
}

QNetworkAccessManager *HTTPWorker::manager()
{
    // Made on first use, so that it is created on the worker thread: start() and startDownload()
    // run there, and a manager may only be used from the thread it belongs to.
    if (!m_manager)
        m_manager = TQNetworkAccess::makeManager(this);
    return m_manager;
}

void HTTPWorker::submit(HTTPTransfer transfer)
{
    // Counted before the signal and the queueing, so a listener to submitted already finds this
    // transfer in inFlight(). The URL is read before the transfer is moved away.
    ++g_inFlight;
    emit submitted(transfer.request.url());
    TQQueuedCall::post(this, [this, t = std::move(transfer)]() mutable { start(std::move(t)); });
}

void HTTPWorker::submitDownload(HTTPDownload download)
{
    ++g_inFlight;
    emit submitted(download.request.url());
    TQQueuedCall::post(this, [this, d = std::move(download)]() mutable { startDownload(std::move(d)); });
}

void HTTPWorker::start(HTTPTransfer transfer)
{
    // Same-origin redirects are followed here, by a new request: Qt's own following of a 307 for
    // a POST now and then sends the first request twice and fails the followed one (seen under
    // load as "Unknown error" after a 200).
    const bool sameOrigin = transfer.request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt()
                            == QNetworkRequest::SameOriginRedirectPolicy;
    // Only this copy gets the manual policy. The transfer keeps the same-origin one, by which the
    // next start() knows that it may follow a further redirect.
    QNetworkRequest request = transfer.request;
    if (sameOrigin)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = manager()->sendCustomRequest(request, transfer.verb, transfer.body);
    auto timedOut = std::make_shared<bool>(false);
    // A child of the reply, so it goes away with it and can't fire for a deleted one.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // The flag is set first because abort() brings on finished, whose handler reads it.
        reply->abort();
    });
    timer->start(transfer.timeoutMs);
    // The body is taken as it comes, so a reply past the cap is dropped before it is held whole.
    struct Body
    {
        QByteArray bytes;
        bool tooLarge = false;
    };
    auto body = std::make_shared<Body>();
    // Taken now, since transfer is moved into t further down.
    const qint64 cap = transfer.maxReplyBytes;
    const auto take = [reply, body, cap] {
        if (body->tooLarge)
            return;
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // Checked on the headers and on each piece. With the default cap of 16777216 bytes, a
        // declared length of 20000000 is refused before any body is kept; without a declared
        // length, 16000000 held plus 1000000 waiting is refused. A body of exactly the cap passes.
        if ((declared.isValid() && declared.toLongLong() > cap) || body->bytes.size() + reply->bytesAvailable() > cap) {
            body->tooLarge = true;
            body->bytes.clear();
            reply->abort();
            return;
        }
        body->bytes += reply->readAll();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, take);
    connect(reply, &QNetworkReply::readyRead, this, take);
    auto t = std::make_shared<HTTPTransfer>(std::move(transfer));
    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, body, take, t, sameOrigin, clock] {
        // Picks up bytes that no readyRead announced; an aborted reply is closed and must not be
        // read.
        if (reply->isOpen())
            take();
        const QUrl next = sameOrigin && reply->error() == QNetworkReply::NoError && !*timedOut && !body->tooLarge
                              ? sameOriginTarget(reply, t->request)
                              : QUrl();
        if (next.isValid()) {
            // As Qt would: 307 and 308 repeat the request, the others go on as a GET without body.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Deleted later, not now, because this runs inside the reply's own signal.
            reply->deleteLater();
            HTTPTransfer followed = std::move(*t);
            followed.request.setUrl(next);
            // Ends redirect loops: each hop takes one off, and at 0 sameOriginTarget() answers no
            // target.
            followed.request.setMaximumRedirectsAllowed(followed.request.maximumRedirectsAllowed() - 1);
            if (status != 307 && status != 308 && followed.verb != "GET" && followed.verb != "HEAD") {
                followed.verb = "GET";
                followed.body.clear();
                followed.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
            }
            // All hops share one time limit: of 30000 ms with 12000 used, 18000 remain. The floor
            // of 1 keeps the timer's interval positive when the time is used up.
            followed.timeoutMs = int(qMax<qint64>(1, followed.timeoutMs - clock.elapsed()));
            // The count stays as it is, since this is still the same submitted transfer; the last
            // hop lowers it and calls done.
            start(std::move(followed));
            return;
        }
        HTTPTransferResult r = resultOf(reply, *timedOut);
        r.tooLarge = body->tooLarge;
        r.body = std::move(body->bytes);
        reply->deleteLater();
        // Lowered before done, so that done no longer sees its own transfer counted.
        --g_inFlight;
        if (t->done)
            t->done(r);
    });
}

void HTTPWorker::startDownload(HTTPDownload download)
{
    // QSaveFile writes to a temporary file and replaces the destination on commit(), so a failed
    // download leaves an existing file as it was.
    auto file = std::make_shared<QSaveFile>(download.destinationPath);
    QString openError;
    if (!file->open(QIODevice::WriteOnly))
        openError = file->errorString();
    if (!openError.isEmpty()) {
        // Ends before any request is made; the default result leaves the open error as the only
        // failure.
        --g_inFlight;
        if (download.done)
            download.done({}, openError);
        return;
    }
    QNetworkReply *reply = manager()->get(download.request);
    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(download.idleTimeoutMs);
    const int idle = download.idleTimeoutMs;
    auto writeError = std::make_shared<QString>();
    connect(reply, &QNetworkReply::readyRead, this, [reply, file, timer, idle, writeError] {
        // Each arrival restarts the countdown, so a long download goes on as long as no gap
        // reaches the idle limit.
        timer->start(idle);
        const QByteArray chunk = reply->readAll();
        // Only the first write failure is kept; after it, data is read but no longer written.
        if (writeError->isEmpty() && file->write(chunk) != chunk.size()) {
            *writeError = file->errorString();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [progress = download.progress](qint64 received, qint64 total) {
                if (progress)
                    progress(received, total);
            });
    connect(reply, &QNetworkReply::finished, this,
            [reply, file, timedOut, writeError, done = std::move(download.done)] {
                HTTPTransferResult r = resultOf(reply, *timedOut);
                // The last bytes may arrive without a readyRead of their own and must be in the
                // file before commit().
                const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
                if (writeError->isEmpty() && !rest.isEmpty() && file->write(rest) != rest.size())
                    *writeError = file->errorString();
                reply->deleteLater();
                // Status 0 is accepted because a transfer without HTTP has none; its network error
                // alone then decides.
                const bool ok = !r.timedOut && r.networkError == QNetworkReply::NoError
                                && (r.httpStatus == 0 || (r.httpStatus >= 200 && r.httpStatus <= 299))
                                && writeError->isEmpty();
                QString fileError = *writeError;
                if (ok) {
                    // The file appears under its name only once it is whole.
                    if (!file->commit())
                        fileError = file->errorString();
                } else {
                    // After cancelWriting(), commit() only discards the temporary file, so its
                    // answer is not looked at.
                    file->cancelWriting();
                    file->commit();
                }
                --g_inFlight;
                if (done)
                    done(r, fileError);
            });
}
