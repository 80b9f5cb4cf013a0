/*
 * Converts the user's song lists between key-value data and objects. Ordinary keys go through the
 * table; "playlistId" has its own reader and writer so that its type survives, and "name" arrives
 * through setValueForUndefinedKey because the table has no such key.
 */
#include "models/TQSongMenuModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQSongMenuModel> &TQSongMenuModel::fieldTable()
{
    using M = TQSongMenuModel;
    // songMenuName is bound under its own key here; the service's "name" is handled further down
    // and lands in the same field.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("songMenuId", &M::songMenuId)
                                           .text("songMenuName", &M::songMenuName)
                                           .int64("count", &M::count)
                                           .text("iconUrl", &M::iconUrl)
                                           .custom(
                                               "playlistId",
                                               [](M &m, const QVariant &v) {
                                                   // The value is stored without conversion: 42 stays a
                                                   // number and "42" stays a text, so the id can be
                                                   // returned in the form it came in.
                                                   switch (v.typeId()) {
                                                   case QMetaType::QString:
                                                   case QMetaType::LongLong:
                                                   case QMetaType::ULongLong:
                                                   case QMetaType::Int:
                                                   case QMetaType::Double:
                                                       m.playlistId = v;
                                                       break;
                                                   // Other types, such as a bool, a map or a list,
                                                   // leave the earlier playlistId in place.
                                                   default:
                                                       break;
                                                   }
                                               },
                                               [](const M &m) -> std::optional<QVariant> {
                                                   // An id that was never set is left out of the output
                                                   // instead of being written as null.
                                                   if (!m.playlistId.isValid())
                                                       return std::nullopt;
                                                   return m.playlistId;
                                               });
    return table;
}

TQSongMenuModelPtr TQSongMenuModel::SongMenuModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQSongMenuModel>(dict);
}

TQSongMenuModelPtr TQSongMenuModel::SongMenuModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQSongMenuModel>(dict);
}

QList<TQSongMenuModelPtr> TQSongMenuModel::SongMenuModelsWithDict(const QVariantList &array)
{
    return ModelMapping::modelsWithArray<TQSongMenuModel>(QVariant(array)).value_or(QList<TQSongMenuModelPtr>{});
}

QList<TQSongMenuModelPtr> TQSongMenuModel::SongMenuModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQSongMenuModel>(QJsonValue(array));
}

void TQSongMenuModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // Other unbound keys are dropped silently.
    if (key != QLatin1String("name"))
        return;
    // A value that cannot be read as text keeps the name already held.
    if (auto text = ModelMapping::readText(value))
        songMenuName = *text;
}
