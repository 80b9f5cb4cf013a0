/*
 * Maps one JSON option to a record: the name goes through the field table, while the id arrives
 * through the undefined-key hook and keeps its own type.
 */
#include "catalogue/TQFilterSubModel.h"

const ModelMapping::FieldTable<TQFilterSubModel> &TQFilterSubModel::fieldTable()
{
    using M = TQFilterSubModel;
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>().text("name", &M::name);
    return table;
}

void TQFilterSubModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // A null id leaves filterId invalid, which sentId turns into an empty string.
    if (key == QLatin1String("id") && !value.isNull())
        filterId = value;
}

QVariant TQFilterSubModel::sentId() const
{
    return filterId.isValid() ? filterId : QVariant(QString(""));
}

TQFilterSubModelPtr TQFilterSubModel::FilterSubModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQFilterSubModel>(dict);
}

QList<TQFilterSubModelPtr> TQFilterSubModel::FilterSubModelsWithDict(const QJsonValue &array)
{
    return ModelMapping::modelsWithJSON<TQFilterSubModel>(array);
}
