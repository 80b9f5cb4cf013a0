/*
 * Builds song-list cards from variant maps or from JSON, one at a time or as arrays. Most keys go
 * straight from the table to a member; "musiclistId" has its own reader because its type varies,
 * and "description" is taken in by setValueForUndefinedKey because the table does not list it. The
 * overloads differ only in the input they accept and share the same table.
 */
#include "home/TQMusicMenuModel.h"

namespace {
// The service sends ids as numbers or as decimal texts; both name the same list.
void setListId(TQMusicMenuModel &m, const QVariant &v)
{
    // The integer reading is tried first and ends the function, so the text path serves only
    // values that readInt64 does not accept.
    if (auto x = ModelMapping::readInt64(v)) {
        m.musiclistId = *x;
        return;
    }
    if (auto text = ModelMapping::readText(v)) {
        bool ok = false;
        // The text " 123 " gives 123. toLongLong returns 0 on failure, so `ok` is needed to tell
        // "abc" or a number too large for 64 bits from a real "0"; on failure the id keeps its
        // previous value.
        const qint64 id = text->trimmed().toLongLong(&ok);
        if (ok)
            m.musiclistId = id;
    }
}
} // namespace

const ModelMapping::FieldTable<TQMusicMenuModel> &TQMusicMenuModel::fieldTable()
{
    using M = TQMusicMenuModel;
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
                                                         .int64("count", &M::count)
                                                         .text("icon", &M::icon)
                                                         .text("name", &M::name)
                                                         .custom("musiclistId", setListId,
                                                                 [](const M &m) -> std::optional<QVariant> {
                                                                     // The way back out gives a number, even when the id
                                                                     // came in as text.
                                                                     return QVariant(m.musiclistId);
                                                                 })
                                                         .int64("isHot", &M::isHot)
                                                         .text("introduction", &M::introduction);
    return table;
}

TQMusicMenuModelPtr TQMusicMenuModel::songMenuModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQMusicMenuModel>(dict);
}

TQMusicMenuModelPtr TQMusicMenuModel::songMenuModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQMusicMenuModel>(dict);
}

QList<TQMusicMenuModelPtr> TQMusicMenuModel::songMenuModelsWithDict(const QVariantList &array)
{
    // When the conversion yields no list, value_or turns that into an empty one, so callers need
    // not handle an optional.
    return ModelMapping::modelsWithArray<TQMusicMenuModel>(QVariant(array)).value_or(QList<TQMusicMenuModelPtr>{});
}

QList<TQMusicMenuModelPtr> TQMusicMenuModel::songMenuModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQMusicMenuModel>(QJsonValue(array));
}

QList<TQMusicMenuModelPtr> TQMusicMenuModel::songMenuModelsWithDict(const QJsonValue &array)
{
    return ModelMapping::modelsWithJSON<TQMusicMenuModel>(array);
}

void TQMusicMenuModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // "description" and the table's "introduction" fill the same member. A value that cannot be
    // read as text leaves it untouched.
    if (key != QLatin1String("description"))
        return;
    if (auto text = ModelMapping::readText(value))
        introduction = *text;
}
