/*
 * Turns reply dictionaries into track and chart category models by means of field tables. Texts
 * are mapped directly, while ids and flags stay in the form they came in and are converted only
 * when read through musicIdValue, albumIdValue and isFollowed. The JSON overloads convert their
 * input and pass it to the QVariant ones. A category gets its tracks outside its table, in
 * setValueForUndefinedKey, which calls the track model's list reader.
 */
#include "home/TQSingleMusicModel.h"

using ModelMapping::FieldTable;

namespace {
// Kept as sent; a null or absent value leaves the field unset.
template <class M> FieldTable<M> &rawValue(FieldTable<M> &table, const QString &key, QVariant M::*f)
{
    // The first function reads a value into the field, the second gives it back, with nullopt for
    // a field that was never set. Both capture the member pointer by value, since the table keeps
    // them after this call.
    return table.custom(
        key,
        [f](M &m, const QVariant &v) {
            if (!ModelMapping::isAbsent(v))
                m.*f = v;
        },
        [f](const M &m) -> std::optional<QVariant> {
            if (!(m.*f).isValid())
                return std::nullopt;
            return m.*f;
        });
}

// Ids come as numbers or as decimal texts.
qint64 idOf(const QVariant &v)
{
    // A text that is not taken as a number is trimmed and must be a decimal number as a whole: "
    // 42 " gives 42, "42a" gives 0. So 0 also stands for an absent or unreadable id.
    if (auto n = ModelMapping::readInt64(v))
        return *n;
    if (auto t = ModelMapping::readText(v)) {
        bool ok = false;
        const qint64 n = t->trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}
} // namespace

const FieldTable<TQSingleMusicModel> &TQSingleMusicModel::fieldTable()
{
    using M = TQSingleMusicModel;
    // Built once, on the first call, and shared by all models of this type.
    static const FieldTable<M> table = [] {
        FieldTable<M> t;
        rawValue(t, "musicId", &M::musicId);
        t.text("icon", &M::icon);
        rawValue(t, "isHiRes", &M::isHiRes);
        rawValue(t, "isHot", &M::isHot);
        rawValue(t, "isPlus", &M::isPlus);
        t.text("title", &M::title);
        t.text("subTitle", &M::subTitle);
        rawValue(t, "albumId", &M::albumId);
        rawValue(t, "isfollow", &M::isfollow);
        return t;
    }();
    return table;
}

qint64 TQSingleMusicModel::musicIdValue() const
{
    return idOf(musicId);
}

qint64 TQSingleMusicModel::albumIdValue() const
{
    return idOf(albumId);
}

bool TQSingleMusicModel::isFollowed() const
{
    // An absent or unreadable flag counts as not followed.
    return ModelMapping::readBool(isfollow).value_or(false);
}

TQSingleMusicModelPtr TQSingleMusicModel::SingleMusicModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQSingleMusicModel>(dict);
}

QList<TQSingleMusicModelPtr> TQSingleMusicModel::SingleMusicModelsWithDict(const QVariant &array)
{
    // Input that cannot be read as an array gives an empty list, so callers cannot tell it from an
    // empty array.
    return ModelMapping::modelsWithArray<TQSingleMusicModel>(array).value_or(QList<TQSingleMusicModelPtr>{});
}

QList<TQSingleMusicModelPtr> TQSingleMusicModel::SingleMusicModelsWithDict(const QJsonValue &array)
{
    return SingleMusicModelsWithDict(ModelMapping::valueFromJSON(array));
}

const FieldTable<TQSingleMusicCategoryModel> &TQSingleMusicCategoryModel::fieldTable()
{
    using M = TQSingleMusicCategoryModel;
    static const FieldTable<M> table = FieldTable<M>().text("categoryName", &M::categoryName);
    return table;
}

void TQSingleMusicCategoryModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // The reply says "musiclist"; the field is plural.
    if (key == QLatin1String("musiclist") && ModelMapping::readList(value))
        musiclists = TQSingleMusicModel::SingleMusicModelsWithDict(value);
}

TQSingleMusicCategoryModelPtr TQSingleMusicCategoryModel::SingleMusicCategoryModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQSingleMusicCategoryModel>(dict);
}

QList<TQSingleMusicCategoryModelPtr> TQSingleMusicCategoryModel::SingleMusicCategoryModelsWithDict(
    const QVariant &array)
{
    return ModelMapping::modelsWithArray<TQSingleMusicCategoryModel>(array).value_or(
        QList<TQSingleMusicCategoryModelPtr>{});
}

QList<TQSingleMusicCategoryModelPtr> TQSingleMusicCategoryModel::SingleMusicCategoryModelsWithDict(
    const QJsonValue &array)
{
    return SingleMusicCategoryModelsWithDict(ModelMapping::valueFromJSON(array));
}
