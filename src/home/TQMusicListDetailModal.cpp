/*
 * Describes how a song-list detail is read from JSON through three nested tables. The detail's
 * "musicList" is made of track objects, and each track's "ratelist" is made of rate objects, so
 * converting the outer object brings in the inner ones. Each table is a function-local static,
 * built on first use and shared from then on.
 */
#include "home/TQMusicListDetailModal.h"

using ModelMapping::FieldTable;

const FieldTable<TQMusicListDetailRateListModal> &TQMusicListDetailRateListModal::fieldTable()
{
    using M = TQMusicListDetailRateListModal;
    // The bitrate is kept as text, so it must be parsed before it can be compared as a number.
    static const FieldTable<M> table = FieldTable<M>()
                                           .boolean("permission", &M::permission)
                                           .text("bitrate", &M::bitrate)
                                           .text("type", &M::type)
                                           .int64("id", &M::idNum);
    return table;
}

const FieldTable<TQMusicListDetailMusicListModal> &TQMusicListDetailMusicListModal::fieldTable()
{
    using M = TQMusicListDetailMusicListModal;
    // A track carries two ids: `musicId` is the one songListRecords passes to the play queue,
    // while `albumId` names its album.
    static const FieldTable<M> table = FieldTable<M>()
                                           .boolean("isPlus", &M::isPlus)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .text("artist", &M::artist)
                                           .text("albumName", &M::albumName)
                                           .int64("albumId", &M::albumId)
                                           .int64("musicId", &M::musicId)
                                           .text("name", &M::name)
                                           .text("promotion", &M::promotion)
                                           .models<TQMusicListDetailRateListModal>("ratelist", &M::ratelist);
    return table;
}

const FieldTable<TQMusicListDetailModal> &TQMusicListDetailModal::fieldTable()
{
    using M = TQMusicListDetailModal;
    // JSON keys are case-sensitive, and the service writes "musicList" for the tracks but
    // "musiclistId" for the id, so the two spellings must not be made alike. The key "description"
    // is stored in `desc`.
    static const FieldTable<M> table = FieldTable<M>()
                                           .models<TQMusicListDetailMusicListModal>("musicList", &M::musicList)
                                           .int64("musiclistId", &M::musiclistId)
                                           .text("title", &M::title)
                                           .boolean("isFollowed", &M::isFollowed)
                                           .text("description", &M::desc)
                                           .text("icon", &M::icon)
                                           .boolean("hasComment", &M::hasComment);
    return table;
}
