/*
 * Runs the local HTTP service on its own thread and gives tests a handle on it from theirs.
 * LocalService owns the core and the thread, and start() loads the catalogue, creates the server,
 * moves it to the thread and has it listen there. A second server on another port can share the
 * same core, so both origins see the same state, log and faults. Methods here that touch the
 * core's data take its mutex, because the server thread works on that data too. Server objects are
 * made on the caller's thread but must be used and deleted on their own.
 */
#include "LocalService.h"

#include "LocalHttpServer.h"
#include "LocalServiceCore.h"
#include "platform/TQQueuedCall.h"

#include <QHostAddress>
#include <QPointer>

#ifndef CW_LOCALSERVICE_FIXTURES
// An empty literal, and not an empty macro, because defaultFixturesDir() pastes it into
// QStringLiteral.
#define CW_LOCALSERVICE_FIXTURES ""
#endif

LocalService::LocalService(QObject *parent) : QObject(parent), m_core(std::make_unique<LocalServiceCore>())
{
    m_thread.setObjectName(QStringLiteral("localservice"));
    QPointer<LocalService> self(this);
    // The signal is posted to this object's own thread instead of being emitted where the request
    // was logged. `self` is checked again inside the posted call, since the object may be
    // destroyed between posting and running.
    m_core->onLogged = [self](const QString &endpoint) {
        if (self)
            TQQueuedCall::post(self.data(), [self, endpoint] {
                if (self)
                    emit self->requestReceived(endpoint);
            });
    };
}

LocalService::~LocalService()
{
    // Has to happen before the members go: the servers point into the core, and destroying a
    // QThread that is still running aborts the program.
    stop();
}

QString LocalService::defaultFixturesDir()
{
    return QStringLiteral(CW_LOCALSERVICE_FIXTURES);
}

// Returns true at once if the service already runs, ignoring both arguments. On failure it returns
// false with the reason in m_error. Port 0 lets the system choose a free port, which baseUrl()
// then reports.
bool LocalService::start(quint16 port, const QString &fixturesDir)
{
    if (isRunning())
        return true;
    {
        std::lock_guard lock(m_core->mutex);
        if (!m_core->ctx.catalogue.load(fixturesDir.isEmpty() ? defaultFixturesDir() : fixturesDir, &m_error))
            return false;
    }
    // Made without a parent, because moveToThread() refuses an object that has one; stop() deletes
    // it instead.
    m_server = new LocalHttpServer(m_core.get());
    m_server->moveToThread(&m_thread);
    m_thread.start();
    quint16 bound = 0;
    LocalHttpServer *server = m_server;
    // Listening happens on the server's thread so that its sockets belong there. The call has to
    // wait for the result, as `bound` is a local captured by reference; it stays 0 if the port
    // can't be had.
    TQQueuedCall::block(server, [server, port, &bound] { bound = server->listen(QHostAddress::LocalHost, port); });
    if (!bound) {
        m_error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        // Deletes the idle server and ends the thread, so start() can be tried again with another
        // port.
        stop();
        return false;
    }
    // Set before baseUrl() is called below, which builds the address from it.
    m_port = bound;
    std::lock_guard lock(m_core->mutex);
    m_core->ctx.baseUrl = baseUrl();
    m_core->ctx.catalogue.resolveImageLinks(m_core->ctx.baseUrl + QStringLiteral("img/"));
    return true;
}

// Needs a running service, because it borrows the first server's thread and core. If a second
// origin is already up, it returns true and keeps the existing port whatever `port` says.
bool LocalService::startSecondOrigin(quint16 port)
{
    if (!isRunning())
        return false;
    if (m_secondPort)
        return true;
    m_secondServer = new LocalHttpServer(m_core.get());
    m_secondServer->moveToThread(&m_thread);
    LocalHttpServer *server = m_secondServer;
    quint16 bound = 0;
    TQQueuedCall::block(server, [server, port, &bound] { bound = server->listen(QHostAddress::LocalHost, port); });
    if (!bound) {
        // Undoes only the second server; the first goes on serving.
        TQQueuedCall::block(server, [server] { delete server; });
        m_secondServer = nullptr;
        m_error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    m_secondPort = bound;
    std::lock_guard lock(m_core->mutex);
    m_core->ctx.secondOriginUrl = secondOriginUrl();
    return true;
}

QString LocalService::secondOriginUrl() const
{
    // Empty while there is no second origin, whereas baseUrl() always returns an address, with
    // port 0 when stopped.
    return m_secondPort ? QStringLiteral("http://127.0.0.1:%1/").arg(m_secondPort) : QString();
}

// The servers are deleted through their own thread's event loop, so that loop must still be
// running: quitting the thread first would leave nothing to carry out the deletes. Calling this
// again, or before start(), does no harm, as each server pointer is checked and waiting on a
// thread that isn't running returns at once.
void LocalService::stop()
{
    if (m_secondServer) {
        LocalHttpServer *server = m_secondServer;
        TQQueuedCall::block(server, [server] { delete server; });
        m_secondServer = nullptr;
        m_secondPort = 0;
    }
    if (m_server) {
        LocalHttpServer *server = m_server;
        TQQueuedCall::block(server, [server] { delete server; });
        m_server = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
    m_port = 0;
}

QString LocalService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QList<ServiceRequest> LocalService::requests() const
{
    std::lock_guard lock(m_core->mutex);
    // Returns a copy made under the lock, so the caller can go through it while new requests are
    // being logged.
    return m_core->log;
}

QList<ServiceRequest> LocalService::requests(const QString &endpoint) const
{
    // Normalised by the same function the server applies to incoming paths, so both sides compare
    // in one form.
    const QString key = ServiceRouter::endpointOf(endpoint);
    QList<ServiceRequest> out;
    std::lock_guard lock(m_core->mutex);
    for (const ServiceRequest &r : m_core->log)
        if (r.endpoint == key)
            out.append(r);
    return out;
}

int LocalService::requestCount() const
{
    std::lock_guard lock(m_core->mutex);
    return int(m_core->log.size());
}

void LocalService::clearRequests()
{
    std::lock_guard lock(m_core->mutex);
    m_core->log.clear();
}

void LocalService::setFault(const QString &path, const ServiceFault &fault)
{
    std::lock_guard lock(m_core->mutex);
    // A path has one fault at a time, and setting another replaces it. clearFault() builds its key
    // the same way, so it finds what was set here.
    m_core->faults.insert(LocalServiceCore::faultKey(path), fault);
}

void LocalService::clearFault(const QString &path)
{
    std::lock_guard lock(m_core->mutex);
    m_core->faults.remove(LocalServiceCore::faultKey(path));
}

void LocalService::clearFaults()
{
    std::lock_guard lock(m_core->mutex);
    m_core->faults.clear();
}

void LocalService::addEndpoint(const QString &method, const QString &endpoint, ServiceHandler handler)
{
    std::lock_guard lock(m_core->mutex);
    m_core->router.addEndpoint(method, endpoint, std::move(handler));
}

void LocalService::addPrefixRoute(const QString &method, const QString &pathPrefix, ServiceHandler handler)
{
    std::lock_guard lock(m_core->mutex);
    m_core->router.addPrefix(method, pathPrefix, std::move(handler));
}

// `fn` runs on the caller's thread with the mutex held. The reference shouldn't be kept after it
// returns, since the server thread may then be using the context.
void LocalService::withContext(const std::function<void(ServiceContext &)> &fn)
{
    std::lock_guard lock(m_core->mutex);
    fn(m_core->ctx);
}

// Resets user state, the home variant and the page size override, where 0 leaves the size to each
// request. The loaded catalogue, the request log, faults, added routes and both addresses stay as
// they are.
void LocalService::resetState()
{
    std::lock_guard lock(m_core->mutex);
    m_core->ctx.state.reset();
    m_core->ctx.homeVariant = QStringLiteral("full");
    m_core->ctx.pageSize = 0;
}
