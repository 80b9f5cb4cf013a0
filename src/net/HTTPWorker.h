#pragma once
// The one network client: a QNetworkAccessManager owned by a thread of its own. Transfers may be
// submitted from any thread; they run on the worker thread and report there.
#include "net/HTTPTransfer.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

class HTTPWorker : public QObject
{
    Q_OBJECT
public:
    // Made, with its thread, by the composition root (TQAppObjects); stopped when the application
    // object goes away.
    static HTTPWorker *make();
    static HTTPWorker *shared();

    void submit(HTTPTransfer transfer);
    void submitDownload(HTTPDownload download);

    // Transfers started and not yet ended (worker thread's count, readable anywhere).
    int inFlight() const;

signals:
    // For callers that wait on the network: a transfer was handed in (on the thread that submitted
    // it), and its reply reached the callbacks on the main thread, or was dropped there because
    // their owner had gone (HTTPTool's requests and downloads).
    void submitted(const QUrl &url);
    void delivered(const QUrl &url);

    // What the user is to see of the requests; the transport draws nothing itself. A request that
    // asks for the network spinner began (on the thread that sent it, before anything else of the
    // request is done), and its callbacks have run or were dropped (on the main thread, after
    // them). `request` pairs the two.
    void spinnerRequestStarted(quint64 request);
    void spinnerRequestEnded(quint64 request);
    // A request that needs a logged-in user was refused: nothing was sent and neither of its
    // callbacks will run (on the thread that asked).
    void loginRequired();

private:
    static HTTPWorker *create();
    HTTPWorker();
    void start(HTTPTransfer transfer);
    void startDownload(HTTPDownload download);
    QNetworkAccessManager *manager();
    static void shutdown();

    QNetworkAccessManager *m_manager = nullptr;
    QThread *m_thread = nullptr;
};
