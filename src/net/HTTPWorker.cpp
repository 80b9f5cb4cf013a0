#include "net/HTTPWorker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
std::atomic<int> g_inFlight{0};
HTTPWorker *g_worker = nullptr;
std::once_flag g_once;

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
        // The manager must die on its own thread before the application's statics do.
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
    QMetaObject::invokeMethod(worker, [worker] {
        delete worker->m_manager;
        worker->m_manager = nullptr;
    }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

int HTTPWorker::inFlight() const
{
    return g_inFlight.load();
}

QNetworkAccessManager *HTTPWorker::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return m_manager;
}

void HTTPWorker::submit(HTTPTransfer transfer)
{
    ++g_inFlight;
    QMetaObject::invokeMethod(this, [this, t = std::move(transfer)]() mutable { start(std::move(t)); },
                              Qt::QueuedConnection);
}

void HTTPWorker::submitDownload(HTTPDownload download)
{
    ++g_inFlight;
    QMetaObject::invokeMethod(this, [this, d = std::move(download)]() mutable { startDownload(std::move(d)); },
                              Qt::QueuedConnection);
}

void HTTPWorker::start(HTTPTransfer transfer)
{
    QNetworkReply *reply = manager()->sendCustomRequest(transfer.request, transfer.verb, transfer.body);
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
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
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
    connect(reply, &QNetworkReply::finished, this, [reply, timedOut, body, take, done = std::move(transfer.done)] {
        if (reply->isOpen())
            take();
        HTTPTransferResult r = resultOf(reply, *timedOut);
        r.tooLarge = body->tooLarge;
        r.body = std::move(body->bytes);
        reply->deleteLater();
        --g_inFlight;
        if (done)
            done(r);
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
        timer->start(idle);
        const QByteArray chunk = reply->readAll();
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
                const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
                if (writeError->isEmpty() && !rest.isEmpty() && file->write(rest) != rest.size())
                    *writeError = file->errorString();
                reply->deleteLater();
                const bool ok = !r.timedOut && r.networkError == QNetworkReply::NoError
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
