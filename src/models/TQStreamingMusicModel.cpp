/*
 * Fills a catalogue track from its keys and picks among its qualities. playModels is the shared
 * input: playableQuality returns one entry for playback, streamingQualities a list of candidates.
 * Both rely on the tests of TQStreamingplayModelsModel and leave playModels unchanged.
 */
#include "models/TQStreamingMusicModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQStreamingMusicModel> &TQStreamingMusicModel::fieldTable()
{
    using M = TQStreamingMusicModel;
    // "ReleaseTime" starts with a capital and "description" fills des, so neither key matches its
    // field's spelling. playModels is bound as typed objects because the methods below call
    // isPlayable and isStreaming on them.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("albumName", &M::albumName)
                                           .text("artist", &M::artist)
                                           .int64("albumId", &M::albumId)
                                           .text("musicName", &M::musicName)
                                           .text("icon", &M::icon)
                                           .int64("ReleaseTime", &M::releaseTime)
                                           .text("composer", &M::composer)
                                           .text("player", &M::player)
                                           .text("singer", &M::singer)
                                           .text("conductor", &M::conductor)
                                           .list("format", &M::format)
                                           .text("bitrate", &M::bitrate)
                                           .text("description", &M::des)
                                           .models<TQStreaminglistCaModel>("listCa", &M::listCa)
                                           .int64("hasComment", &M::hasComment)
                                           .real("duration", &M::duration)
                                           .list("listRate", &M::listRate)
                                           .list("listFormat", &M::listFormat)
                                           .models<TQStreamingplayModelsModel>("playModels", &M::playModels)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isFollow", &M::isFollow);
    return table;
}

TQStreamingplayModelsModelPtr TQStreamingMusicModel::playableQuality() const
{
    // The static overload holds the rule, so a bare list can be judged without a track object.
    return playableQuality(playModels);
}

TQStreamingplayModelsModelPtr TQStreamingMusicModel::playableQuality(
    const QList<TQStreamingplayModelsModelPtr> &playModels)
{
    // Order decides: with entries not playable, playable, playable, the second is returned and the
    // third is not examined.
    for (const auto &q : playModels) {
        // The null check comes first because a shared pointer in the list can be null.
        if (q && q->isPlayable())
            return q;
    }
    return nullptr;
}

QList<TQStreamingplayModelsModelPtr> TQStreamingMusicModel::streamingQualities() const
{
    QList<TQStreamingplayModelsModelPtr> out;
    for (const auto &q : playModels) {
        // Tests isStreaming, not isPlayable, so an entry that fails the latter can still be
        // listed.
        if (q && q->isStreaming())
            out.append(q);
    }
    // Empty when nothing qualifies; the entries are shared with playModels, so editing one changes
    // the track's entry too.
    return out;
}
