#pragma once
// Small helpers the endpoint groups share.
#include "ServiceCatalogue.h"
#include "ServiceContext.h"
#include "ServiceReply.h"
#include "ServiceRequest.h"

#include <optional>

namespace endpoint {

// Endpoints that act for a user refuse an empty "coraWaveId".
inline std::optional<ServiceReply> requireUser(const ServiceRequest &q)
{
    if (!q.coraWaveId().isEmpty())
        return std::nullopt;
    return ServiceReply::envelope(QJsonObject{{QStringLiteral("error"), QStringLiteral("请登录")}},
                                  QStringLiteral("401"));
}

inline ServiceReply notFound(const QString &what)
{
    return ServiceReply::envelope(QJsonObject{{QStringLiteral("error"), what}}, QStringLiteral("404"));
}

inline qint64 idArg(const ServiceRequest &q, const char *key, qint64 fallback = 0)
{
    return serviceId(q.content().value(QLatin1String(key)), fallback);
}

// The page size a request asks for under `key` (or `fallback`), unless the context sets its own.
inline qint64 pageSizeArg(const ServiceContext &ctx, const ServiceRequest &q, const char *key, qint64 fallback)
{
    return ctx.pageSize > 0 ? ctx.pageSize : idArg(q, key, fallback);
}

inline QString textArg(const ServiceRequest &q, const char *key)
{
    const QJsonValue v = q.content().value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

} // namespace endpoint
