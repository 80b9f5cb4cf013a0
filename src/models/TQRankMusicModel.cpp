/*
 * Reads ranking tracks from variant or JSON dictionaries, singly or as lists. Most keys go through
 * the field table; "ratelist" isn't in it and is handled by setValueForUndefinedKey, which builds
 * the nested rates.
 */
#include "models/TQRankMusicModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQRankMusicModel> &TQRankMusicModel::fieldTable()
{
    using M = TQRankMusicModel;
    // The numbers use the optional readers and the flags the plain boolean one, so the two groups
    // differ in how a member is declared. isSelected is part of the table here, so a dictionary
    // can set it, unlike the check state of an album track.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("albumName", &M::albumName)
                                           .text("artist", &M::artist)
                                           .text("name", &M::name)
                                           .text("icon", &M::icon)
                                           .optionalInt64("no", &M::no)
                                           .optionalInt64("musicId", &M::musicId)
                                           .boolean("isUp", &M::isUp)
                                           .optionalInt64("prjNo", &M::prjNo)
                                           .optionalInt64("albumId", &M::albumId)
                                           .optionalReal("promotion", &M::promotion)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isHot", &M::isHot)
                                           .boolean("isPlus", &M::isPlus)
                                           .boolean("isfollow", &M::isfollow)
                                           .boolean("isSelected", &M::isSelected);
    return table;
}

TQRankMusicModelPtr TQRankMusicModel::musicModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQRankMusicModel>(dict);
}

TQRankMusicModelPtr TQRankMusicModel::musicModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQRankMusicModel>(dict);
}

QList<TQRankMusicModelPtr> TQRankMusicModel::rankModelsWithDict(const QVariantList &array)
{
    // When no list can be made from the array, the result is an empty list, so callers can loop
    // over it without a check.
    return ModelMapping::modelsWithArray<TQRankMusicModel>(QVariant(array)).value_or(QList<TQRankMusicModelPtr>{});
}

QList<TQRankMusicModelPtr> TQRankMusicModel::rankModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQRankMusicModel>(QJsonValue(array));
}

void TQRankMusicModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // Any other key without a table entry is ignored.
    if (key != QLatin1String("ratelist"))
        return;
    // A list that was read replaces rates as a whole, even when it is empty; if none could be
    // read, rates keeps its earlier content.
    if (auto list = ModelMapping::modelsWithArray<TQRateModel>(value))
        rates = *list;
}
