/*
 * Binds bitrate, permission and type to the keys of the same names and hands maps and arrays to
 * the shared mapping code.
 */
#include "models/TQRateModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQRateModel> &TQRateModel::fieldTable()
{
    using M = TQRateModel;
    static const FieldTable<M> table =
        FieldTable<M>().text("bitrate", &M::bitrate).int64("permission", &M::permission).text("type", &M::type);
    return table;
}

TQRateModelPtr TQRateModel::RateModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQRateModel>(dict);
}

QList<TQRateModelPtr> TQRateModel::RateModelsWithDict(const QVariantList &array)
{
    // An array that gives no list becomes an empty one, so callers need not handle an optional.
    return ModelMapping::modelsWithArray<TQRateModel>(QVariant(array)).value_or(QList<TQRateModelPtr>{});
}

QList<TQRateModelPtr> TQRateModel::RateModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQRateModel>(QJsonValue(array));
}
