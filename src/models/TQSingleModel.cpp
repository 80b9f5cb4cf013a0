/*
 * Supplies the table that binds a track search hit's JSON keys to its fields. TQSingleSearchModel
 * names this class as its hit type, so the entries of a page's "content" array are mapped through
 * it. The class has no factories of its own.
 */
#include "models/TQSingleModel.h"

using ModelMapping::FieldTable;

// A new field needs a member in the header and an entry here; a member without an entry keeps its
// default when a reply is mapped.
const FieldTable<TQSingleModel> &TQSingleModel::fieldTable()
{
    using M = TQSingleModel;
    // The binder follows the member's type: text for QString, int64 for qint64, real for double,
    // boolean for bool. The keys bitRate, bitRates, sbitRate and bbitrate differ by a letter or
    // two and all four members are QString, so binding one to another's member would still
    // compile. isfollow is bound as an integer, unlike the boolean flags; duration is text here
    // but a double in TQStreamingMusicModel.
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("applePriceLevelId", &M::applePriceLevelId)
                                           .text("artist", &M::artist)
                                           .text("artistlight", &M::artistlight)
                                           .text("auditionUrl", &M::auditionUrl)
                                           .text("bbitrate", &M::bbitrate)
                                           .text("bitRate", &M::bitRate)
                                           .text("bitRates", &M::bitRates)
                                           .text("brand", &M::brand)
                                           .text("categoryname", &M::categoryname)
                                           .int64("corporationId", &M::corporationId)
                                           .int64("createTime", &M::createTime)
                                           .boolean("deleted", &M::deleted)
                                           .text("downloadUrl", &M::downloadUrl)
                                           .text("duration", &M::duration)
                                           .text("format", &M::format)
                                           .text("formats", &M::formats)
                                           .int64("grade", &M::grade)
                                           .text("grades", &M::grades)
                                           .text("icon", &M::icon)
                                           .int64("indexId", &M::indexId)
                                           .boolean("isHiRes", &M::isHiRes)
                                           .boolean("isPlus", &M::isPlus)
                                           .text("name", &M::name)
                                           .text("name_suggest", &M::name_suggest)
                                           .text("namelight", &M::namelight)
                                           .real("price", &M::price)
                                           .text("promotion", &M::promotion)
                                           .text("sbitRate", &M::sbitRate)
                                           .boolean("segmented", &M::segmented)
                                           .real("size", &M::size)
                                           .text("smallIcon", &M::smallIcon)
                                           .int64("typeId", &M::typeId)
                                           .int64("albumId", &M::albumId)
                                           .int64("isfollow", &M::isfollow);
    return table;
}
