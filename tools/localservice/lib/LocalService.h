#pragma once
// A stand-in for the streaming service on 127.0.0.1, run on a thread of its own so tests and the
// run script can start one in-process:
//   LocalService svc; svc.start(0); svc.baseUrl(); svc.requests(); svc.setFault(path, fault);
#include "ServiceContext.h"
#include "ServiceFault.h"
#include "ServiceRequest.h"
#include "ServiceRouter.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class LocalServiceCore;
class LocalHttpServer;

class LocalService : public QObject
{
    Q_OBJECT
public:
    explicit LocalService(QObject *parent = nullptr);
    ~LocalService() override;

    // Listens on 127.0.0.1:port (0 = any free port). The fixtures folder defaults to the built-in one.
    bool start(quint16 port = 0, const QString &fixturesDir = {});
    void stop();
    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>/"
    QString lastError() const { return m_error; }
    static QString defaultFixturesDir();

    // A second listener on another loopback port, answering the same routes: another origin,
    // for pages that must not be trusted like the service's own. Call after start().
    bool startSecondOrigin(quint16 port = 0);
    QString secondOriginUrl() const; // "http://127.0.0.1:<other port>/", empty until started

    // Request log, oldest first.
    QList<ServiceRequest> requests() const;
    QList<ServiceRequest> requests(const QString &endpoint) const;
    int requestCount() const;
    void clearRequests();

    // Fault switches by endpoint ("streaming/home/get") or path ("slices/…").
    void setFault(const QString &path, const ServiceFault &fault);
    void clearFault(const QString &path);
    void clearFaults();

    // More routes (slice files, downloads): handlers run on the service's thread under its lock.
    void addEndpoint(const QString &method, const QString &endpoint, ServiceHandler handler);
    void addPrefixRoute(const QString &method, const QString &pathPrefix, ServiceHandler handler);

    // Read or change the catalogue and per-user state under the service's lock.
    void withContext(const std::function<void(ServiceContext &)> &fn);
    void resetState();

signals:
    // Emitted on the owner's thread after each request was logged.
    void requestReceived(const QString &endpoint);

private:
    std::unique_ptr<LocalServiceCore> m_core;
    QThread m_thread;
    LocalHttpServer *m_server = nullptr;
    LocalHttpServer *m_secondServer = nullptr;
    quint16 m_port = 0;
    quint16 m_secondPort = 0;
    QString m_error;
};
