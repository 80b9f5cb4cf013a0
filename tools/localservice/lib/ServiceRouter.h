#pragma once
// Routes of the local service: API endpoints answered at "<endpoint>/v1/mac", and prefix routes
// (any path under a prefix) for things like slice files.
#include "ServiceReply.h"
#include "ServiceRequest.h"

#include <QList>
#include <QString>
#include <functional>

using ServiceHandler = std::function<ServiceReply(const ServiceRequest &)>;

class ServiceRouter
{
public:
    // method "" matches every method.
    void addEndpoint(const QString &method, const QString &endpoint, ServiceHandler handler);
    void addPrefix(const QString &method, const QString &pathPrefix, ServiceHandler handler);

    // Exact endpoint first, then the longest matching prefix; nullptr when nothing matches.
    const ServiceHandler *find(const ServiceRequest &request) const;
    bool hasEndpoint(const QString &endpoint) const;

    static QString suffix() { return QStringLiteral("/v1/mac"); }
    // "/streaming/home/get/v1/mac" -> "streaming/home/get"
    static QString endpointOf(const QString &path);

private:
    struct Route
    {
        QString method;
        QString key;
        bool prefix = false;
        ServiceHandler handler;
    };
    QList<Route> m_routes;
};
