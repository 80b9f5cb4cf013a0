/*
 * Builds track records from variant or JSON dictionaries, singly or as lists, through one field
 * table. Keys outside that table reach setValueForUndefinedKey, which accepts "cover" as a second
 * way to fill image.
 */
#include "models/TQLocalMusicModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQLocalMusicModel> &TQLocalMusicModel::fieldTable()
{
    using M = TQLocalMusicModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("artist", &M::artist)
                                           .text("album", &M::album)
                                           .text("title", &M::title)
                                           .bytes("image", &M::image)
                                           .text("url", &M::url)
                                           .text("parentUrl", &M::parentUrl)
                                           .text("initials", &M::initials)
                                           .int64("musicId", &M::musicId)
                                           .text("bitrate", &M::bitrate)
                                           .text("samplerate", &M::samplerate)
                                           .int64("albumId", &M::albumId)
                                           .text("track", &M::track)
                                           .text("icon", &M::icon)
                                           .int64("indexId", &M::indexId)
                                           .boolean("bFreeTrial", &M::bFreeTrial);
    return table;
}

TQLocalMusicModelPtr TQLocalMusicModel::localMusicModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQLocalMusicModel>(dict);
}

TQLocalMusicModelPtr TQLocalMusicModel::localMusicModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQLocalMusicModel>(dict);
}

QList<TQLocalMusicModelPtr> TQLocalMusicModel::localMusicModelsWithDict(const QVariantList &array)
{
    // modelsWithArray may return no list at all; callers get an empty one then and can't tell the
    // two cases apart.
    return ModelMapping::modelsWithArray<TQLocalMusicModel>(QVariant(array)).value_or(QList<TQLocalMusicModelPtr>{});
}

QList<TQLocalMusicModelPtr> TQLocalMusicModel::localMusicModelsWithDict(const QJsonArray &array)
{
    return ModelMapping::modelsWithJSON<TQLocalMusicModel>(QJsonValue(array));
}

QString TQLocalMusicModel::localPath() const
{
    static const QString scheme = QStringLiteral("file://");
    return url.startsWith(scheme) ? url.mid(scheme.size()) : url;
}

void TQLocalMusicModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // Other unknown keys are dropped silently, so extra fields in a dictionary do no harm.
    if (key != QLatin1String("cover"))
        return;
    if (ModelMapping::isAbsent(value)) {
        // QByteArray("") is empty but not null, which keeps "no cover" distinct from the null of
        // an image never set.
        image = QByteArray("");
        return;
    }
    // A value that can't be read as bytes leaves image as it was. Null bytes are swapped for empty
    // ones to keep the same distinction.
    if (auto bytes = ModelMapping::readBytes(value))
        image = bytes->isNull() ? QByteArray("") : *bytes;
}
