#pragma once
// One quality entry of a chart or song-list track (an element of "ratelist").
#include "foundation/NSBaseModel.h"

#include <QList>

class TQRateModel;
using TQRateModelPtr = std::shared_ptr<TQRateModel>;

class TQRateModel : public NSKeyValueModel<TQRateModel>
{
public:
    QString bitrate;
    qint64 permission = 0;
    QString type;

    static const ModelMapping::FieldTable<TQRateModel> &fieldTable();

    static TQRateModelPtr RateModelWithDict(const QVariantMap &dict);
    static QList<TQRateModelPtr> RateModelsWithDict(const QVariantList &array);
    static QList<TQRateModelPtr> RateModelsWithDict(const QJsonArray &array);
};
