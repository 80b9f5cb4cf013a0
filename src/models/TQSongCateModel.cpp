/*
 * Turns category maps and arrays into category objects through one key table.
 * TQSongParentCateModel calls the variant-list factory to build the categories of a group.
 */
#include "models/TQSongCateModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSongCateModel> &TQSongCateModel::fieldTable()
{
    using M = TQSongCateModel;
    // Made once, on the first call; later calls return the same table.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("name", &M::name)
                                           .int64("categoryId", &M::categoryId)
                                           .text("icon", &M::icon)
                                           .int64("parent", &M::parent);
    return table;
}

TQSongCateModelPtr TQSongCateModel::SongCateModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQSongCateModel>(dict);
}

TQSongCateModelPtr TQSongCateModel::SongCateModelWithDict(const QJsonObject &dict)
{
    return NSBaseModel::modelWithDict<TQSongCateModel>(dict);
}

QList<TQSongCateModelPtr> TQSongCateModel::SongCateModelsWithDict(const QVariantList &array)
{
    // The array is wrapped in a QVariant to suit modelsWithArray; no result becomes an empty list.
    return ModelMapping::modelsWithArray<TQSongCateModel>(QVariant(array)).value_or(QList<TQSongCateModelPtr>{});
}

QList<TQSongCateModelPtr> TQSongCateModel::SongCateModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQSongCateModel>(QJsonValue(array));
}
