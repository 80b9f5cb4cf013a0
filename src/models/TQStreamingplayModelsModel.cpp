/*
 * Lists the stored members of a track quality by key and kind in a table built on the first call;
 * isStreaming() and isPlayable() are worked out from them and have no entry.
 */
#include "models/TQStreamingplayModelsModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQStreamingplayModelsModel> &TQStreamingplayModelsModel::fieldTable()
{
    using M = TQStreamingplayModelsModel;
    // The kind must fit the member: bitrate is a QString and so goes in as text, not as a number.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("albumId", &M::albumId)
                                           .text("bitrate", &M::bitrate)
                                           .text("format", &M::format)
                                           .int64("indexId", &M::indexId)
                                           .int64("musicId", &M::musicId)
                                           .boolean("permission", &M::permission)
                                           .boolean("selected", &M::selected)
                                           .text("type", &M::type);
    return table;
}
