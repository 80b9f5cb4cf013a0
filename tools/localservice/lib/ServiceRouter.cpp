/*
 * Stores routes in the order they are added, with leading slashes stripped from their keys, and
 * finds a handler by one scan over that list. The pointer handed out points into the list, so
 * adding routes later can invalidate it.
 */
#include "ServiceRouter.h"

void ServiceRouter::addEndpoint(const QString &method, const QString &endpoint, ServiceHandler handler)
{
    m_routes.append({method.toUpper(), endpointOf(endpoint), false, std::move(handler)});
}

void ServiceRouter::addPrefix(const QString &method, const QString &pathPrefix, ServiceHandler handler)
{
    QString key = pathPrefix;
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    m_routes.append({method.toUpper(), key, true, std::move(handler)});
}

QString ServiceRouter::endpointOf(const QString &path)
{
    QString p = path;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    if (p.endsWith(suffix()))
        p.chop(suffix().size());
    return p;
}

const ServiceHandler *ServiceRouter::find(const ServiceRequest &request) const
{
    const bool api = request.path.endsWith(suffix());
    const ServiceHandler *best = nullptr;
    qsizetype bestLen = -1;
    for (const Route &r : m_routes) {
        if (!r.method.isEmpty() && r.method != request.method)
            continue;
        if (!r.prefix) {
            // Returning at once lets an exact endpoint beat a prefix found earlier in the scan; of
            // two equal endpoints the first added wins.
            if (api && r.key == request.endpoint)
                return &r.handler;
        } else if (request.path.startsWith(r.key) && r.key.size() > bestLen) {
            // The strict length test keeps the first added of equally long prefixes.
            best = &r.handler;
            bestLen = r.key.size();
        }
    }
    return best;
}

bool ServiceRouter::hasEndpoint(const QString &endpoint) const
{
    for (const Route &r : m_routes)
        if (!r.prefix && r.key == endpoint)
            return true;
    return false;
}
