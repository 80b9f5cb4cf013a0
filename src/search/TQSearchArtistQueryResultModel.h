#pragma once
// One album of an artist's album page, filled by key from one dictionary of that page.
#include "foundation/ModelMapping.h"

#include <QString>
#include <memory>

class TQSearchArtistQueryResultModel;
using TQSearchArtistQueryResultModelPtr = std::shared_ptr<TQSearchArtistQueryResultModel>;

class TQSearchArtistQueryResultModel
{
public:
    QString artist;
    QString artistQuery;
    QString corporation;
    bool isHiRes = false;
    QString name;
    QString largeIcon;
    QString smallIcon;
    qint64 indexId = 0;

    static const ModelMapping::FieldTable<TQSearchArtistQueryResultModel> &fieldTable();
    static TQSearchArtistQueryResultModelPtr modelWithDict(const QVariantMap &dict);
};
