/*
 * Maps a chart's JSON onto the model. The plain fields go through the field table, while the
 * nested "items" list has no entry there and is taken in setValueForUndefinedKey. The factory
 * functions leave the work to the shared mapping templates.
 */
#include "catalogue/TQRankModel.h"

const ModelMapping::FieldTable<TQRankModel> &TQRankModel::fieldTable()
{
    using M = TQRankModel;
    // Built on the first call and then shared by all later ones.
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
                                                         .text("categoryIcon", &M::categoryIcon)
                                                         .text("categoryName", &M::categoryName)
                                                         .int64("categoryId", &M::categoryId);
    return table;
}

void TQRankModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // If the value gives no list, musics becomes empty instead of keeping old tracks. Other
    // unknown keys are ignored.
    if (key == QLatin1String("items"))
        musics = ModelMapping::modelsWithArray<TQRankMusicModel>(value).value_or(QList<TQRankMusicModelPtr>{});
}

TQRankModelPtr TQRankModel::rankModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQRankModel>(dict);
}

QList<TQRankModelPtr> TQRankModel::rankModelsWithDict(const QJsonValue &array)
{
    return ModelMapping::modelsWithJSON<TQRankModel>(array);
}

QString TQRankModel::periodTitle(const QString &type)
{
    if (type == QLatin1String("D"))
        return QStringLiteral("单曲日播榜");
    if (type == QLatin1String("W"))
        return QStringLiteral("单曲周播榜");
    return QStringLiteral("单曲月播榜");
}
