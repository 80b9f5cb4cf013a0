/*
 * Holds one fixed row per request operation and hands rows out by operation. buildTable writes the
 * rows, tqHttpEndpoints keeps them for the life of the program, and tqHttpEndpoint finds one
 * through a hash of pointers into that table. The rows are data only: nothing here sends a request
 * or tests a precondition. No set-up call is needed, because the first lookup builds both the
 * table and the hash.
 */
#include "net/TQHttpEndpoint.h"

#include <QHash>

namespace {

using W = TQWire;
using C = TQContent;
constexpr TQMethod P = TQMethod::Post;
constexpr TQMethod G = TQMethod::Get;
constexpr bool HUD = true;
constexpr bool NoHUD = false;

// number and text keep their defaults, because a key with this wire form takes its value from an
// argument. Only the pointer is stored, so names passed to these helpers must outlive the table;
// string literals do.
TQHttpKey num(const char *k) { return {k, W::Number}; }
TQHttpKey text(const char *k) { return {k, W::Text}; }
// The value sits in the row itself, so argumentCount skips such a key and a caller has nothing to
// pass for it.
TQHttpKey fixedNum(const char *k, qint64 v) { return {k, W::FixedNumber, v}; }
// The 0 only fills the number slot, so that v lands in text, the fourth member.
TQHttpKey fixedText(const char *k, const char *v) { return {k, W::FixedText, 0, v}; }

// Only the keyword is an argument. Paging and grade are fixed and travel as JSON strings, so the
// page size is "10" and not 10.
std::vector<TQHttpKey> suggestKeys(const char *type)
{
    return {text("keyword"), fixedText("pageSize", "10"), fixedText("pageNo", "0"), fixedText("grade", "0"),
            fixedText("type", type)};
}

// Rows are filled by position, and keys that take an argument must stand in argument order. The
// last row spells out TQPrecondition::None only because the logUrl flag comes after it. A row
// without keys says either C::None or C::EmptyObject: PlayList has the second on the same path
// where UserPlayList has the first. A new TQHttpOp value needs a row here before tqHttpEndpoint is
// asked for it.
std::vector<TQHttpEndpoint> buildTable()
{
    using O = TQHttpOp;
    // Two of the four keys are fixed, so only page number and size are arguments: 2 and 30 stand
    // for categoryId "0", grade "0", pageNo 2, pagesize 30. The lower-case "pagesize" belongs to
    // the two rows that copy this list; the other rows spell it "pageSize".
    const std::vector<TQHttpKey> morePage{fixedText("categoryId", "0"), fixedText("grade", "0"), num("pageNo"),
                                          num("pagesize")};
    // Both get_detail rows for song lists copy this, so they differ only in their operation.
    const std::vector<TQHttpKey> listDetail{num("categoryId"), num("grade"), num("musiclistId")};
    const std::vector<TQHttpKey> followPage{num("categoryId"), num("grade"), num("pageNo"), num("pageSize")};
    return {
        // catalogue and home
        {O::HomeData, "streaming/home/get", P, HUD, C::None, {}},
        {O::RecommendedDetailListId, "streaming/album/get_detail", P, HUD, C::Keys, {{"albumId", W::AsPassed}},
         TQPrecondition::FirstArgumentPresent},
        {O::GetRecommendPage, "streaming/album/get_recommended", P, HUD, C::Keys, morePage},
        {O::GetNewReleasePage, "streaming/album/get_newrelease", P, HUD, C::Keys, morePage},
        {O::RecommendedAlbums, "streaming/album/get_newrelease", P, NoHUD, C::Keys,
         {fixedNum("pageNo", 0), fixedNum("pageSize", 30)}},
        {O::AllCategories, "streaming/album/get_allcategories", P, NoHUD, C::None, {}},
        {O::TopCategories, "streaming/album/get_topcategories", P, NoHUD, C::None, {}},
        {O::GetMoreBrand, "streaming/album/brand", P, NoHUD, C::None, {}},
        {O::GetCategoryAlbums, "streaming/category/search", P, HUD, C::Keys,
         {num("pId"), num("subId"), num("grade"), {"format", W::AsPassed}, {"bitrate", W::AsPassed},
          {"brandId", W::AsPassed}, {"orderby", W::AsPassed}, num("pageNo"), num("pageSize")}},
        {O::FilterTags, "streaming/search/condition", P, NoHUD, C::Keys,
         {fixedText("pageNo", "0"), fixedText("pageSize", "5")}},
        {O::RankType, "streaming/music/find_hot_snapshoot", P, NoHUD, C::Keys, {text("type")}},
        {O::RankDetailType, "streaming/music/find_hot", P, HUD, C::Keys,
         {text("type"), num("categoryId"), fixedNum("grade", 0)}},
        {O::SongMenuCategories, "streaming/musiclist/get_categories", P, NoHUD, C::None, {}},
        {O::Category, "streaming/musiclist/get_categories", P, NoHUD, C::None, {}},
        {O::SongMenuCategoryId, "streaming/musiclist/find_by_category", P, NoHUD, C::Keys,
         {{"categoryId", W::AsPassed}, num("pageNo"), num("pageSize")}},
        {O::SongMenuPage, "streaming/musiclist/find_recommended", P, HUD, C::Keys, {num("pageNo"), num("pageSize")}},
        {O::SongMenuDetail, "streaming/musiclist/get_detail", P, HUD, C::Keys, listDetail},
        {O::RecommandMusicListDetail, "streaming/musiclist/get_detail", P, HUD, C::Keys, listDetail},

        // tracks, favourites, own song lists
        {O::SongDetail, "streaming/music/get_detail", P, NoHUD, C::Keys, {{"musicId", W::DecimalText}}},
        {O::MusicSliceInfo, "streaming/play/get_segment_index", P, NoHUD, C::Keys, {num("indexId")}},
        {O::FreeTrialPlayList, "streaming/free_trial/find_music", P, NoHUD, C::None, {}},
        {O::FreeTrialSegmentInfo, "streaming/free_trial/get_segment_index", P, NoHUD, C::Keys, {num("indexId")}},
        {O::FreeTrialSongDetail, "streaming/free_trial/get_music_detail", P, NoHUD, C::Keys, {num("musicId")}},
        {O::MusicInfo, "musicapi/streaming/get_index/1", G, HUD, C::None, {}},
        {O::CollectionAlbum, "streaming/album/follow", P, NoHUD, C::Keys,
         {num("albumId"), {"isFollow", W::Boolean}}},
        {O::CollectionMusic, "streaming/music/follow", P, NoHUD, C::Keys,
         {num("musicId"), {"isFollow", W::Boolean}}, TQPrecondition::LoggedIn},
        {O::CollectionMusiclist, "streaming/musiclist/follow", P, NoHUD, C::Keys,
         {num("musiclistId"), {"isFollow", W::Boolean}}},
        {O::CollectionAlbums, "streaming/album/find_follow", P, HUD, C::Keys, followPage},
        {O::CollectionMusics, "streaming/music/find_follow", P, NoHUD, C::Keys, followPage},
        {O::CollectionMusiclists, "streaming/musiclist/find_follow", P, NoHUD, C::Keys,
         {num("pageNo"), num("pageSize")}},
        {O::FindUserPlaylist, "streaming/play/findUserPlaylist", P, NoHUD, C::None, {}},
        {O::UserPlayList, "streaming/play/findUserPlaylist", P, NoHUD, C::None, {}},
        {O::PlayList, "streaming/play/findUserPlaylist", P, HUD, C::EmptyObject, {}},
        {O::FindUserPlaylistId, "streaming/play/findUserPlaylistDetail", P, HUD, C::Keys, {{"playlistId", W::AsPassed}}},
        {O::SaveUserPlaylist, "streaming/play/saveUserPlaylist", P, NoHUD, C::Keys,
         {text("name"), {"playlistId", W::IdNumber}, text("musicIds")}},
        {O::CreatePlayList, "streaming/play/saveUserPlaylist", P, NoHUD, C::Keys,
         {fixedNum("playlistId", 0), text("name")}},
        {O::DeleteUserPlaylist, "streaming/play/deleteUserPlaylist", P, NoHUD, C::Keys,
         {{"playlistIdList", W::List}}},

        // comments
        {O::GetAlbumComments, "streaming/comment/find_by_album", P, NoHUD, C::Keys, {text("albumId")}},
        {O::SaveAlbumComment, "streaming/comment/save_for_album", P, NoHUD, C::Keys,
         {text("albumId"), text("title"), text("content")}},
        {O::SongMenuComment, "streaming/comment/find_by_musiclist", P, NoHUD, C::Keys,
         {num("musiclistId"), num("pageNo"), num("pageSize")}},
        {O::RankDetailComment, "streaming/comment/find_by_rankinglist", P, NoHUD, C::Keys,
         {text("type"), num("categoryId")}},
        // search
        {O::HotWords, "es/getHotKeywords", G, HUD, C::None, {}},
        {O::SearchSuggest, "streaming/es/suggest", P, HUD, C::Keys, {text("keyword"), fixedText("size", "10")}},
        {O::SearchType, "streaming/es/search", P, HUD, C::Keys,
         {text("type"), text("keyword"), num("pageNo"), fixedNum("pageSize", 999), text("grade"), text("format"),
          text("bitRate"), text("typeId"), text("brandId")}},
        {O::SearchAllKeyword, "es/search", P, HUD, C::Keys,
         {{"keyword", W::QueryEncoded}, fixedNum("pageSize", 10), fixedNum("pageNo", 0), fixedText("type", "all"),
          fixedNum("grade", 0), fixedText("format", ""), fixedText("bitRate", ""), fixedNum("typeId", 0),
          fixedNum("corporationId", 0)}},
        {O::SearchMusic, "streaming/es/suggest", P, NoHUD, C::Keys, suggestKeys("music")},
        {O::SearchAlbum, "streaming/es/suggest", P, NoHUD, C::Keys, suggestKeys("album")},
        {O::SearchSonglist, "streaming/es/suggest", P, NoHUD, C::Keys, suggestKeys("songlist")},
        {O::SearchArtist, "streaming/es/suggest", P, NoHUD, C::Keys, suggestKeys("artist")},
        // account, membership, coupons, messages, version
        {O::LoginRegister, "streaming/register_login_device", P, NoHUD, C::None, {}},
        {O::UserMembershipInfo, "streaming/member/get_basic_info", P, NoHUD, C::None, {}},
        {O::LoginTypes, "login/getLoginPlatforms/1/win", G, HUD, C::None, {}},
        {O::GetCoupons, "streaming/member/get_user_available_discount_coupons", P, NoHUD, C::Keys, {num("grade")}},
        {O::GetExperienceCoupons, "streaming/member/get_user_available_experience_coupons", P, NoHUD, C::None, {}},
        {O::ExchangeCoupon, "streaming/member/exchange_coupon", P, NoHUD, C::Keys, {text("couponCode")}},
        {O::ActiveCoupon, "streaming/member/activate_experience_coupon", P, NoHUD, C::Keys, {text("couponId")}},
        {O::Noti, "streaming/internal_message/find", P, NoHUD, C::None, {}},
        {O::NotiDelete, "streaming/internal_message/delete", P, NoHUD, C::Keys, {num("messageId")}},
        {O::CheckUpdate, "version/getLatestVersion", P, NoHUD, C::Keys, {fixedText("prodName", "Ri-Vuv")},
         TQPrecondition::None, true},
    };
}

} // namespace

// Counts by wire form: the fixed forms are left out, and any other form, AsPassed included, takes
// one argument. SearchType has nine keys with pageSize fixed, which gives 8; SearchAllKeyword also
// has nine, but only the keyword is open, which gives 1. A row without keys gives 0.
int TQHttpEndpoint::argumentCount() const
{
    int n = 0;
    for (const TQHttpKey &k : keys)
        if (k.wire != TQWire::FixedNumber && k.wire != TQWire::FixedText)
            ++n;
    return n;
}

const std::vector<TQHttpEndpoint> &tqHttpEndpoints()
{
    // Built on the first call, and C++11 makes that happen once even when threads race. Nothing
    // changes the vector afterwards, so references and pointers to its rows stay valid.
    static const std::vector<TQHttpEndpoint> table = buildTable();
    return table;
}

// op must have a row in the table, because the pointer found is dereferenced directly and value()
// gives null for an unknown key.
const TQHttpEndpoint &tqHttpEndpoint(TQHttpOp op)
{
    // Building the hash calls tqHttpEndpoints first, so the table exists before the pointers are
    // taken and, by reverse order of destruction, outlives them.
    static const QHash<int, const TQHttpEndpoint *> byOp = [] {
        QHash<int, const TQHttpEndpoint *> h;
        // e is a reference, so &e is the address of the row inside the table and not of a copy.
        // Were two rows to name the same operation, the later one would replace the earlier.
        for (const TQHttpEndpoint &e : tqHttpEndpoints())
            h.insert(int(e.op), &e);
        return h;
    }();
    return *byOp.value(int(op));
}
