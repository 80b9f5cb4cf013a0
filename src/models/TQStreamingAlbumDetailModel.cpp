/*
 * Supplies the table that fills an album, its discs included, and can give values back for output.
 * Discs become TQCDListModel objects, while playModels stays a list of raw values. "description"
 * needs its own reader and writer because it feeds two fields.
 */
#include "models/TQStreamingAlbumDetailModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQStreamingAlbumDetailModel> &TQStreamingAlbumDetailModel::fieldTable()
{
    using M = TQStreamingAlbumDetailModel;
    // Besides "description", two keys differ from their fields: "hasComment" is read as an integer
    // into commentCount, and "isFollow" goes into isFollowed. format is a single text here,
    // whereas TQStreamingMusicModel has a list under that key.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("albumId", &M::albumId)
                                           .text("name", &M::name)
                                           .text("largeIcon", &M::largeIcon)
                                           .text("smallIcon", &M::smallIcon)
                                           .text("artist", &M::artist)
                                           .text("format", &M::format)
                                           .text("bitrate", &M::bitrate)
                                           .real("price", &M::price)
                                           .real("discountPrice", &M::discountPrice)
                                           .text("releaseTime", &M::releaseTime)
                                           .int64("hasComment", &M::commentCount)
                                           .boolean("isFollow", &M::isFollowed)
                                           .models<TQCDListModel>("cdList", &M::cdList)
                                           .text("composer", &M::composer)
                                           .text("singer", &M::singer)
                                           .list("playModels", &M::playModels)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .text("player", &M::player)
                                           .text("conductor", &M::conductor)
                                           .custom(
                                               "description",
                                               [](M &m, const QVariant &v) {
                                                   // One key fills both fields.
                                                   if (auto x = ModelMapping::readText(v)) {
                                                       // Reached only when the value reads as text, so an
                                                       // unreadable one leaves both fields as they were.
                                                       m.desc = *x;
                                                       m.descriptions = *x;
                                                   }
                                               },
                                               [](const M &m) -> std::optional<QVariant> {
                                                   // isNull is narrower than isEmpty: a QString that
                                                   // was never assigned is skipped, while an empty but
                                                   // non-null one is still written.
                                                   if (m.desc.isNull())
                                                       return std::nullopt;
                                                   // desc stands for both fields on the way out; a
                                                   // change made to descriptions alone does not reach
                                                   // the output.
                                                   return QVariant(m.desc);
                                               });
    return table;
}
