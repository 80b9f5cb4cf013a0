#pragma once
// The state behind one local service: request log, fault switches, routes and the endpoint data.
// The server thread handles requests through it; the owner's thread reads the log and sets faults.
#include "ServiceContext.h"
#include "ServiceFault.h"
#include "ServiceReply.h"
#include "ServiceRequest.h"
#include "ServiceRouter.h"

#include <QHash>
#include <QList>
#include <functional>
#include <mutex>

class LocalServiceCore
{
public:
    struct Outcome
    {
        ServiceFault fault; // delay and connection faults still to be acted on by the server
        ServiceReply reply; // already shaped by the reply faults
    };

    LocalServiceCore();

    Outcome handle(const ServiceRequest &request);

    mutable std::mutex mutex; // guards every member below
    ServiceContext ctx;
    ServiceRouter router;
    QList<ServiceRequest> log;
    QHash<QString, ServiceFault> faults; // by endpoint ("streaming/home/get") or plain path
    std::function<void(const QString &endpoint)> onLogged;

    static QString faultKey(const QString &path) { return ServiceRouter::endpointOf(path); }

private:
    ServiceReply route(const ServiceRequest &request);
    static ServiceReply applyFault(const ServiceFault &fault, ServiceReply reply);
};
