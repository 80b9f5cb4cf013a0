#include "net/HTTPWorker.h"
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
std::atomic<int> g_inFlight{0};
HTTPWorker *g_worker = nullptr;
std::once_flag g_once;

HTTPTransferResult resultOf(const cwnet::NetworkReply *reply, bool timedOut)
{
    HTTPTransferResult r;
    r.networkError = reply->error();
    r.errorString = reply->errorString();
    r.httpStatus = reply->httpStatus();
    r.contentType = reply->contentType();
    r.timedOut = timedOut;
    return r;
}

// Where a finished reply redirects to, when the transfer may follow it there: the same scheme,
// host and port, and redirects left. Empty otherwise.
QUrl sameOriginTarget(const cwnet::NetworkReply *reply, const cwnet::NetworkRequest &request)
{
    const int status = reply->httpStatus();
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    const QUrl location = reply->redirectionTarget();
    if (!redirect || !location.isValid() || request.maxRedirects <= 0)
        return {};
    const QUrl from = request.url;
    const QUrl to = from.resolved(location);
    if (to.scheme() != from.scheme() || to.host() != from.host() || to.port() != from.port())
        return {};
    return to;
}
} // namespace

HTTPWorker::HTTPWorker() = default;

HTTPWorker *HTTPWorker::shared()
{
    std::call_once(g_once, [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("cw.net"));
        auto *worker = new HTTPWorker;
        worker->m_thread = thread;
        worker->moveToThread(thread);
        thread->start();
        g_worker = worker;
        // The access and its replies must die on their own thread before the application's statics do.
        qAddPostRoutine(&HTTPWorker::shutdown);
    });
    return g_worker;
}

void HTTPWorker::shutdown()
{
    HTTPWorker *worker = g_worker;
    if (!worker || !worker->m_thread->isRunning())
        return;
    QThread *thread = worker->m_thread;
    TQQueuedCall::block(worker, [worker] { worker->m_access.reset(); });
    thread->quit();
    thread->wait();
}

int HTTPWorker::inFlight() const
{
    return g_inFlight.load();
}

cwnet::NetworkAccess *HTTPWorker::access()
{
    // Made on first use, on this thread: the network module is opened then, not at launch.
    if (!m_access)
        m_access = cwnet::NetworkAccess::make();
    return m_access.get();
}

void HTTPWorker::submit(HTTPTransfer transfer)
{
    ++g_inFlight;
    emit submitted(transfer.request.url);
    TQQueuedCall::post(this, [this, t = std::move(transfer)]() mutable { start(std::move(t)); });
}

void HTTPWorker::submitDownload(HTTPDownload download)
{
    ++g_inFlight;
    emit submitted(download.request.url);
    TQQueuedCall::post(this, [this, d = std::move(download)]() mutable { startDownload(std::move(d)); });
}

void HTTPWorker::start(HTTPTransfer transfer)
{
    // Same-origin redirects are followed here, by a new request: Qt's own following of a 307 for
    // a POST now and then sends the first request twice and fails the followed one (seen under
    // load as "Unknown error" after a 200).
    const bool sameOrigin = transfer.request.redirectPolicy == cwnet::RedirectPolicy::SameOrigin;
    cwnet::NetworkRequest request = transfer.request;
    if (sameOrigin)
        request.redirectPolicy = cwnet::RedirectPolicy::Manual;
    QElapsedTimer clock;
    clock.start();
    cwnet::NetworkReply *reply = access()->send(request, transfer.verb, transfer.body);
    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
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
    const qint64 cap = transfer.maxReplyBytes;
    const auto take = [reply, body, cap] {
        if (body->tooLarge)
            return;
        const qint64 declared = reply->contentLength();
        if (declared > cap || body->bytes.size() + reply->body()->bytesAvailable() > cap) {
            body->tooLarge = true;
            body->bytes.clear();
            reply->abort();
            return;
        }
        body->bytes += reply->body()->readAll();
    };
    reply->onMetaDataChanged(this, take);
    reply->onReadyRead(this, take);
    auto t = std::make_shared<HTTPTransfer>(std::move(transfer));
    reply->onFinished(this, [this, reply, timedOut, body, take, t, sameOrigin, clock] {
        if (reply->body()->isOpen())
            take();
        const QUrl next = sameOrigin && reply->error() == cwnet::kNoError && !*timedOut && !body->tooLarge
                              ? sameOriginTarget(reply, t->request) : QUrl();
        if (next.isValid()) {
            // As Qt would: 307 and 308 repeat the request, the others go on as a GET without body.
            const int status = reply->httpStatus();
            reply->deleteLater();
            HTTPTransfer followed = std::move(*t);
            followed.request.url = next;
            --followed.request.maxRedirects;
            if (status != 307 && status != 308 && followed.verb != "GET" && followed.verb != "HEAD") {
                followed.verb = "GET";
                followed.body.clear();
                followed.request.contentType.clear();
            }
            followed.timeoutMs = int(qMax<qint64>(1, followed.timeoutMs - clock.elapsed()));
            start(std::move(followed));
            return;
        }
        HTTPTransferResult r = resultOf(reply, *timedOut);
        r.tooLarge = body->tooLarge;
        r.body = std::move(body->bytes);
        reply->deleteLater();
        --g_inFlight;
        if (t->done)
            t->done(r);
    });
}

void HTTPWorker::startDownload(HTTPDownload download)
{
    auto file = std::make_shared<QSaveFile>(download.destinationPath);
    QString openError;
    if (!file->open(QIODevice::WriteOnly))
        openError = file->errorString();
    if (!openError.isEmpty()) {
        --g_inFlight;
        if (download.done)
            download.done({}, openError);
        return;
    }
    cwnet::NetworkReply *reply = access()->get(download.request);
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
    reply->onReadyRead(this, [reply, file, timer, idle, writeError] {
        timer->start(idle);
        const QByteArray chunk = reply->body()->readAll();
        if (writeError->isEmpty() && file->write(chunk) != chunk.size()) {
            *writeError = file->errorString();
            reply->abort();
        }
    });
    reply->onDownloadProgress(this, [progress = download.progress](qint64 received, qint64 total) {
        if (progress)
            progress(received, total);
    });
    reply->onFinished(this, [reply, file, timedOut, writeError, done = std::move(download.done)] {
        HTTPTransferResult r = resultOf(reply, *timedOut);
        const QByteArray rest = reply->body()->isOpen() ? reply->body()->readAll() : QByteArray();
        if (writeError->isEmpty() && !rest.isEmpty() && file->write(rest) != rest.size())
            *writeError = file->errorString();
        reply->deleteLater();
        const bool ok = !r.timedOut && r.networkError == cwnet::kNoError
                        && (r.httpStatus == 0 || (r.httpStatus >= 200 && r.httpStatus <= 299))
                        && writeError->isEmpty();
        QString fileError = *writeError;
        if (ok) {
            // The file appears under its name only once it is whole.
            if (!file->commit())
                fileError = file->errorString();
        } else {
            file->cancelWriting();
            file->commit();
        }
        --g_inFlight;
        if (done)
            done(r, fileError);
    });
}
