/*
 * Builds category groups together with their nested categories. The table fills the group's own
 * values; "sub" is not in it and reaches setValueForUndefinedKey, which passes the list on to
 * TQSongCateModel.
 */
#include "models/TQSongParentCateModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSongParentCateModel> &TQSongParentCateModel::fieldTable()
{
    using M = TQSongParentCateModel;
    static const FieldTable<M> table =
        FieldTable<M>().int64("categoryId", &M::categoryId).text("icon", &M::icon).text("name", &M::name);
    return table;
}

TQSongParentCateModelPtr TQSongParentCateModel::SongParentCateModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQSongParentCateModel>(dict);
}

TQSongParentCateModelPtr TQSongParentCateModel::SongParentCateModelWithDict(const QJsonObject &dict)
{
    return NSBaseModel::modelWithDict<TQSongParentCateModel>(dict);
}

QList<TQSongParentCateModelPtr> TQSongParentCateModel::SongParentCateModelsWithDict(const QVariantList &array)
{
    // No result becomes an empty list of groups.
    return ModelMapping::modelsWithArray<TQSongParentCateModel>(QVariant(array))
        .value_or(QList<TQSongParentCateModelPtr>{});
}

QList<TQSongParentCateModelPtr> TQSongParentCateModel::SongParentCateModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQSongParentCateModel>(QJsonValue(array));
}

void TQSongParentCateModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // Keys other than "sub" are ignored.
    if (key != QLatin1String("sub"))
        return;
    // A readable list replaces the earlier categories, and one that yields no categories still
    // sets the optional; an unreadable value leaves it untouched.
    if (auto list = ModelMapping::readList(value))
        cateSubModels = TQSongCateModel::SongCateModelsWithDict(*list);
}
