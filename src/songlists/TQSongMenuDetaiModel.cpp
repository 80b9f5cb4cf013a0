/*
 * Reads one song list's detail JSON into a model through a table that pairs keys with members.
 * Keys the table lacks reach setValueForUndefinedKey, which handles the two whose names differ
 * from the members they fill. The track entries are handed on to TQRankMusicModel.
 */
#include "songlists/TQSongMenuDetaiModel.h"

namespace {
// Ids come as numbers or decimal texts.
void setDetailListId(TQSongMenuDetaiModel &m, const QVariant &v)
{
    // A value that fits neither form leaves the id alone: the text " 42 " gives 42, but "42a"
    // fails the parse and a new model keeps 0.
    if (auto x = ModelMapping::readInt64(v)) {
        m.musiclistId = *x;
    } else if (auto text = ModelMapping::readText(v)) {
        bool ok = false;
        const qint64 id = text->trimmed().toLongLong(&ok);
        if (ok)
            m.musiclistId = id;
    }
}
} // namespace

const ModelMapping::FieldTable<TQSongMenuDetaiModel> &TQSongMenuDetaiModel::fieldTable()
{
    using M = TQSongMenuDetaiModel;
    // Built on the first call and shared after that. C++ makes this initialisation thread-safe,
    // which counts here because the detail page reads its models off the main thread.
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
                                                         .text("introduction", &M::introduction)
                                                         .optionalInt64("hasComment", &M::hasComment)
                                                         .text("icon", &M::icon)
                                                         .boolean("isfollow", &M::isfollow)
                                                         .text("title", &M::title)
                                                         .custom("musiclistId", setDetailListId,
                                                                 [](const M &m) -> std::optional<QVariant> {
                                                                     return QVariant(m.musiclistId);
                                                                 });
    return table;
}

TQSongMenuDetaiModelPtr TQSongMenuDetaiModel::songMenuDetailWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQSongMenuDetaiModel>(dict);
}

void TQSongMenuDetaiModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("description")) {
        if (auto text = ModelMapping::readText(value))
            introduction = *text;
    } else if (key == QLatin1String("musicList")) {
        // A readable list replaces the tracks as a whole; anything else leaves them as they were.
        if (auto list = ModelMapping::readList(value))
            singleSongs = TQRankMusicModel::rankModelsWithDict(*list);
    }
}
