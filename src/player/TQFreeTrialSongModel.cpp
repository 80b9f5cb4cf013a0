/*
 * Turns a JSON list into player queue entries in two steps: each element first fills a temporary
 * model through the key table, then a few of that model's fields are copied into a new queue
 * entry.
 */
#include "player/TQFreeTrialSongModel.h"

const ModelMapping::FieldTable<TQFreeTrialSongModel> &TQFreeTrialSongModel::fieldTable()
{
    using M = TQFreeTrialSongModel;
    // Built on the first call and then shared, so the returned reference stays valid; the strings
    // are the reply's keys and must not follow a member's renaming.
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
                                                         .int64("albumId", &M::albumId)
                                                         .text("albumName", &M::albumName)
                                                         .text("artist", &M::artist)
                                                         .text("duration", &M::duration)
                                                         .text("largeIcon", &M::largeIcon)
                                                         .int64("musicId", &M::musicId)
                                                         .text("name", &M::name)
                                                         .int64("rights", &M::rights)
                                                         .text("smallIcon", &M::smallIcon);
    return table;
}

TQFreeTrialSongModelPtr TQFreeTrialSongModel::modelWithDict(const QJsonObject &dict)
{
    return ModelMapping::objectWithKeyValues<TQFreeTrialSongModel>(dict);
}

TQLocalMusicModelPtr TQFreeTrialSongModel::queueEntry() const
{
    // A new entry each call, so changing one leaves this model and earlier entries alone.
    auto m = std::make_shared<TQLocalMusicModel>();
    m->artist = artist;
    m->title = name;
    m->musicId = musicId;
    m->bFreeTrial = true;
    return m;
}

QList<TQLocalMusicModelPtr> TQFreeTrialSongModel::queueEntries(const QJsonArray &items)
{
    QList<TQLocalMusicModelPtr> out;
    out.reserve(items.size());
    // An element that is not an object is read as an empty one, not skipped, so entry 2 still
    // comes from item 2.
    for (const QJsonValue &v : items)
        out << modelWithDict(v.toObject())->queueEntry();
    return out;
}
