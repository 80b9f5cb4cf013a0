#pragma once
// How one request operation talks to the service: its path, how each argument goes on the wire,
// its spinner and its precondition. TQHttpTool holds one of these per operation and one code path.
#include <QString>
#include <vector>

enum class TQHttpOp {
    // catalogue and home
    HomeData, RecommendedDetailListId, GetRecommendPage, GetNewReleasePage, RecommendedAlbums,
    AllCategories, TopCategories, GetMoreBrand, GetCategoryAlbums, FilterTags, RankType, RankDetailType,
    SongMenuCategories, Category, SongMenuCategoryId, SongMenuPage, SongMenuDetail,
    RecommandMusicListDetail,
    // tracks, favourites, own song lists
    SongDetail, MusicSliceInfo, FreeTrialPlayList, FreeTrialSegmentInfo, FreeTrialSongDetail, MusicInfo,
    CollectionAlbum, CollectionMusic, CollectionMusiclist, CollectionAlbums, CollectionMusics,
    CollectionMusiclists, FindUserPlaylist, UserPlayList, PlayList, FindUserPlaylistId,
    SaveUserPlaylist, CreatePlayList, DeleteUserPlaylist,
    // comments, search, account
    GetAlbumComments, SaveAlbumComment, SongMenuComment, RankDetailComment, HotWords, SearchSuggest,
    SearchType, SearchAllKeyword, SearchMusic, SearchAlbum, SearchSonglist, SearchArtist,
    LoginRegister, UserMembershipInfo, LoginTypes, GetCoupons, GetExperienceCoupons, ExchangeCoupon,
    ActiveCoupon, Noti, NotiDelete, CheckUpdate,
};

// How a value travels inside "content".
enum class TQWire {
    Number,        // JSON number (64-bit integers stay exact)
    Text,          // JSON string
    DecimalText,   // an integer argument sent as its decimal digits in a JSON string
    Boolean,       // JSON true / false
    List,          // JSON array
    AsPassed,      // whatever JSON value the caller's argument is
    IdNumber,      // a JSON number; an id held as text is the integer it starts with, else 0
    QueryEncoded,  // text, percent-encoded with the characters a URL query allows
    FixedNumber,   // no argument: the key's fixed number
    FixedText,     // no argument: the key's fixed text
};

struct TQHttpKey
{
    const char *name;
    TQWire wire;
    qint64 number = 0;
    const char *text = "";
};

enum class TQContent { None, Keys, EmptyObject };
enum class TQPrecondition { None, LoggedIn, FirstArgumentPresent };
enum class TQMethod { Post, Get };

struct TQHttpEndpoint
{
    TQHttpOp op;
    const char *path;
    TQMethod method;
    bool spinner;
    TQContent content;
    std::vector<TQHttpKey> keys;
    TQPrecondition precondition = TQPrecondition::None;
    bool logUrl = false; // writes "update<url>" before sending

    // Keys that take an argument, in argument order.
    int argumentCount() const;
};

const std::vector<TQHttpEndpoint> &tqHttpEndpoints();
const TQHttpEndpoint &tqHttpEndpoint(TQHttpOp op);
