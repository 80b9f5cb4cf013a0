#pragma once
// Hot words, suggestions and the result pages, with "namelight" marking the matched text.
#include "ServiceContext.h"
#include "ServiceRouter.h"

class SearchEndpoints
{
public:
    static void install(ServiceRouter &router, ServiceContext &ctx);
    // {"album","track","songlist","artist"} pages, or only the kind asked for.
    // The filters of the album and track searches; "" lets everything through.
    struct Filter
    {
        QString grade, format, bitRate, brandId;
        bool passes(const QJsonObject &album) const;
    };
    static QJsonObject search(const ServiceContext &ctx, const ServiceUser &user, const QString &kind,
                              const QString &keyword, qint64 pageNo, qint64 pageSize, const Filter &filter = {});
};
