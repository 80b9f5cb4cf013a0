/*
 * Turns typed arguments into one service request per operation. Each static request method builds
 * a JSON object under the service's key names, or none, and passes it with a literal path and a
 * spinner flag to post or get; these add the base URL and hand everything to HTTPTool. Two
 * operations test a condition first and may return without sending. The only state is m_playLists,
 * which request_PlayList refills from the reply.
 */
#include "net/TQHttpTool.h"

#include "foundation/ModelMapping.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "net/HTTPWorker.h"
#include "net/NetLog.h"

#include <QJsonArray>
#include <QUrl>

namespace {

constexpr bool HUD = true;
constexpr bool NoHUD = false;
using Content = std::optional<QJsonObject>;
// Means that no content is passed at all. An empty QJsonObject is a different value, present but
// without keys, and request_PlayListSuccess passes that one instead.
constexpr std::nullopt_t None = std::nullopt;

// The characters a URL query may hold stay as they are; everything else is escaped.
QString queryEncoded(const QString &text)
{
    // toPercentEncoding works on the UTF-8 bytes and returns pure ASCII, so fromLatin1 loses
    // nothing. Letters, digits and the listed characters stay, anything else becomes %XX: "R&B
    // 50%" gives "R&B%2050%25". Text that is already escaped is escaped again, since "%" is not in
    // the list.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,-./:;=?@_~"));
}

// The request every operation ends in: the URL from the fixed path, then the transport.
void post(const char *path, bool spinner, const Content &content, HTTPTool::Success s, HTTPTool::Failure f, QObject *c)
{
    HTTPTool::POST(TQHttpTool::httpToolUrl(QString::fromLatin1(path)), content, spinner, std::move(s), std::move(f), c);
}

void get(const char *path, bool spinner, HTTPTool::Success s, HTTPTool::Failure f, QObject *c)
{
    HTTPTool::GET(TQHttpTool::httpToolUrl(QString::fromLatin1(path)), std::nullopt, spinner, std::move(s), std::move(f),
                  c);
}

// The two album pages of the more-albums page: "categoryId" and "grade" as texts, "pagesize" in
// lower case.
QJsonObject morePage(qint64 page, qint64 size)
{
    return {{"categoryId", "0"}, {"grade", "0"}, {"pageNo", page}, {"pagesize", size}};
}

QJsonObject listDetail(qint64 categoryId, qint64 grade, qint64 musiclistId)
{
    return {{"categoryId", categoryId}, {"grade", grade}, {"musiclistId", musiclistId}};
}

QJsonObject followPage(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize)
{
    return {{"categoryId", categoryId}, {"grade", grade}, {"pageNo", pageNo}, {"pageSize", pageSize}};
}

// The suggestion operations nothing calls: their fixed numbers go as texts.
QJsonObject suggestion(const QString &keyword, const char *type)
{
    return {{"keyword", keyword}, {"pageSize", "10"}, {"pageNo", "0"}, {"grade", "0"}, {"type", type}};
}

} // namespace

QString TQHttpTool::httpToolUrl(const QString &path)
{
    // The two-argument arg() fills both markers in one pass, so a "%1" inside the base URL or the
    // path is left alone. No slash is put between them, and the paths here start without one, so
    // any separator has to come from the base: "es/search" becomes base + "es/search/v1/mac".
    return QStringLiteral("%1%2/v1/mac").arg(TQAppConfig::apiBaseURL(), path);
}

// --- Catalogue and home ---
void TQHttpTool::request_HomeDataSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/home/get", HUD, None, s, f, c);
}
void TQHttpTool::request_RecommendedDetailListId(const QString &albumId, Success s, Failure f, QObject *c)
{
    // Tests for null, not for empty: a non-null "" passes and is sent as an empty string.
    if (albumId.isNull())
        return;
    post("streaming/album/get_detail", HUD, QJsonObject{{"albumId", albumId}}, s, f, c);
}
void TQHttpTool::request_getRecommendPage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    post("streaming/album/get_recommended", HUD, morePage(page, size), s, f, c);
}
void TQHttpTool::request_getNewReleasePage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    post("streaming/album/get_newrelease", HUD, morePage(page, size), s, f, c);
}
void TQHttpTool::request_RecommendedAlbums(Success s, Failure f, QObject *c)
{
    // Same path as request_getNewReleasePage, but another body: page 0 and size 30 are fixed
    // numbers, the key is "pageSize", and neither category nor grade is sent.
    post("streaming/album/get_newrelease", NoHUD, QJsonObject{{"pageNo", 0}, {"pageSize", 30}}, s, f, c);
}
void TQHttpTool::request_AllCategoriesSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/album/get_allcategories", NoHUD, None, s, f, c);
}
void TQHttpTool::request_TopCategoriesSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/album/get_topcategories", NoHUD, None, s, f, c);
}
void TQHttpTool::request_getMoreBrand(Success s, Failure f, QObject *c)
{
    post("streaming/album/brand", NoHUD, None, s, f, c);
}
// Five of the arguments are qint64, so swapping two of them still compiles; check call sites
// against this order. json() keeps each filter id in the form it came in, number or text.
void TQHttpTool::request_GetCategoryAlbumsPid(qint64 pId, qint64 subId, qint64 grade, const TQServiceId &format,
                                              const TQServiceId &bitrate, const TQServiceId &brandId,
                                              const QString &orderBy, qint64 pageNo, qint64 pageSize, Success s,
                                              Failure f, QObject *c)
{
    // The sort order travels as "orderby", the bit rate as "bitrate".
    post("streaming/category/search", HUD,
         QJsonObject{{"pId", pId},
                     {"subId", subId},
                     {"grade", grade},
                     {"format", format.json()},
                     {"bitrate", bitrate.json()},
                     {"brandId", brandId.json()},
                     {"orderby", orderBy},
                     {"pageNo", pageNo},
                     {"pageSize", pageSize}},
         s, f, c);
}
void TQHttpTool::request_FilterTagsSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/search/condition", NoHUD, QJsonObject{{"pageNo", "0"}, {"pageSize", "5"}}, s, f, c);
}
void TQHttpTool::request_RankType(const QString &type, Success s, Failure f, QObject *c)
{
    post("streaming/music/find_hot_snapshoot", NoHUD, QJsonObject{{"type", type}}, s, f, c);
}
void TQHttpTool::request_RankDetailType(const QString &type, qint64 categoryId, qint64 grade, Success s, Failure f,
                                        QObject *c)
{
    // The parameter is accepted but not read: a caller that passes 3 still sends 0. Q_UNUSED only
    // keeps the compiler from warning about it.
    Q_UNUSED(grade)
    post("streaming/music/find_hot", HUD, QJsonObject{{"type", type}, {"categoryId", categoryId}, {"grade", 0}}, s, f,
         c);
}
void TQHttpTool::request_SongMenuCategoriesSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/get_categories", NoHUD, None, s, f, c);
}
// Sends the same request as request_SongMenuCategoriesSuccess under a second name, so a change to
// the path belongs in both.
void TQHttpTool::request_CategorySuccess(Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/get_categories", NoHUD, None, s, f, c);
}
void TQHttpTool::request_SongMenuCategoryId(qint64 categoryId, qint64 page, qint64 size, Success s, Failure f,
                                            QObject *c)
{
    post("streaming/musiclist/find_by_category", NoHUD,
         QJsonObject{{"categoryId", categoryId}, {"pageNo", page}, {"pageSize", size}}, s, f, c);
}
void TQHttpTool::request_SongMenuPage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/find_recommended", HUD, QJsonObject{{"pageNo", page}, {"pageSize", size}}, s, f, c);
}
void TQHttpTool::request_SongMenuDetail(qint64 categoryId, qint64 grade, qint64 musiclistId, Success s, Failure f,
                                        QObject *c)
{
    post("streaming/musiclist/get_detail", HUD, listDetail(categoryId, grade, musiclistId), s, f, c);
}
// The qint32 arguments widen to qint64 without loss on entering listDetail, so the body matches
// that of request_SongMenuDetail for the same values.
void TQHttpTool::request_RecommandMusicListDetailWithCategoryID(qint32 categoryId, qint32 grade, qint32 musiclistId,
                                                                Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/get_detail", HUD, listDetail(categoryId, grade, musiclistId), s, f, c);
}

// --- Tracks, favourites, own song lists ---
void TQHttpTool::request_SongDetail(qint64 musicId, Success s, Failure f, QObject *c)
{
    // The id goes as its decimal digits in a text.
    post("streaming/music/get_detail", NoHUD, QJsonObject{{"musicId", QString::number(musicId)}}, s, f, c);
}
void TQHttpTool::request_MusicSliceInfoWithIndex(qint64 indexId, Success s, Failure f, QObject *c)
{
    post("streaming/play/get_segment_index", NoHUD, QJsonObject{{"indexId", indexId}}, s, f, c);
}
void TQHttpTool::request_freeTrialPlayListSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/free_trial/find_music", NoHUD, None, s, f, c);
}
void TQHttpTool::request_freeTrialSegmentInfoByIndexId(qint64 indexId, Success s, Failure f, QObject *c)
{
    post("streaming/free_trial/get_segment_index", NoHUD, QJsonObject{{"indexId", indexId}}, s, f, c);
}
void TQHttpTool::request_freeTrialSongDetail(qint64 musicId, Success s, Failure f, QObject *c)
{
    // The id goes as a number here, while request_SongDetail sends its digits as text: 42 against
    // "42".
    post("streaming/free_trial/get_music_detail", NoHUD, QJsonObject{{"musicId", musicId}}, s, f, c);
}
void TQHttpTool::request_MusicInfoSuccess(Success s, Failure f, QObject *c)
{
    get("musicapi/streaming/get_index/1", HUD, s, f, c);
}
void TQHttpTool::request_CollectionAlbumId(qint64 albumId, bool isFollow, Success s, Failure f, QObject *c)
{
    post("streaming/album/follow", NoHUD, QJsonObject{{"albumId", albumId}, {"isFollow", isFollow}}, s, f, c);
}
void TQHttpTool::request_CollectionMusicId(qint64 musicId, bool isFollow, Success s, Failure f, QObject *c)
{
    // The login state is read on the calling thread, before anything is built. Of the three follow
    // operations this is the one that tests it.
    if (!TQUserManager::shared()->isLoggedIn()) {
        // Whether a receiver has run by the next line depends on its connection: a direct one has,
        // a queued one has not.
        emit HTTPWorker::shared()->loginRequired();
        // Returning here drops s and f unrun, so anything the caller changed before the call has
        // to be restored by another route.
        return;
    }
    post("streaming/music/follow", NoHUD, QJsonObject{{"musicId", musicId}, {"isFollow", isFollow}}, s, f, c);
}
void TQHttpTool::request_CollectionMusiclistId(qint64 musiclistId, bool isFollow, Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/follow", NoHUD, QJsonObject{{"musiclistId", musiclistId}, {"isFollow", isFollow}}, s, f,
         c);
}
void TQHttpTool::request_CollectionAlbumsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                    Success s, Failure f, QObject *c)
{
    // Same body as the followed tracks below; the two differ in path and in that this one asks for
    // the spinner.
    post("streaming/album/find_follow", HUD, followPage(categoryId, grade, pageNo, pageSize), s, f, c);
}
void TQHttpTool::request_CollectionMusicsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                    Success s, Failure f, QObject *c)
{
    post("streaming/music/find_follow", NoHUD, followPage(categoryId, grade, pageNo, pageSize), s, f, c);
}
void TQHttpTool::request_CollectionMusiclistsPageNo(qint64 pageNo, qint64 pageSize, Success s, Failure f, QObject *c)
{
    post("streaming/musiclist/find_follow", NoHUD, QJsonObject{{"pageNo", pageNo}, {"pageSize", pageSize}}, s, f, c);
}
void TQHttpTool::request_findUserPlaylist(Success s, Failure f, QObject *c)
{
    post("streaming/play/findUserPlaylist", NoHUD, None, s, f, c);
}
void TQHttpTool::request_UserPlayList(Success s, Failure f, QObject *c)
{
    post("streaming/play/findUserPlaylist", NoHUD, None, s, f, c);
}
void TQHttpTool::request_PlayListSuccess(Success s, Failure f, QObject *c)
{
    // QJsonObject{} is a present, empty object, not None as in the two methods above on the same
    // path. Replacing it by None would change what reaches the transport.
    post("streaming/play/findUserPlaylist", HUD, QJsonObject{}, s, f, c);
}
void TQHttpTool::request_findUserPlaylistId(const TQServiceId &playlistId, Success s, Failure f, QObject *c)
{
    post("streaming/play/findUserPlaylistDetail", HUD, QJsonObject{{"playlistId", playlistId.json()}}, s, f, c);
}
void TQHttpTool::request_saveUserPlaylistName(const QString &name, const TQServiceId &playlistId,
                                              const QString &musicIds, Success s, Failure f, QObject *c)
{
    post("streaming/play/saveUserPlaylist", NoHUD,
         QJsonObject{{"name", name}, {"playlistId", playlistId.number()}, {"musicIds", musicIds}}, s, f, c);
}
void TQHttpTool::request_CreatePlayList(const QString &name, Success s, Failure f, QObject *c)
{
    // Creating is saving with id 0, on the path that request_saveUserPlaylistName uses. The
    // musicIds key is absent, not empty.
    post("streaming/play/saveUserPlaylist", NoHUD, QJsonObject{{"playlistId", 0}, {"name", name}}, s, f, c);
}
void TQHttpTool::request_deleteUserPlaylist(const QList<TQServiceId> &playlistIds, Success s, Failure f, QObject *c)
{
    // An empty playlistIds still sends a request, with [] as the list. Order and repeats are kept,
    // and each id keeps its own form, so one array may mix numbers and strings.
    QJsonArray ids;
    for (const TQServiceId &id : playlistIds)
        ids.append(id.json());
    post("streaming/play/deleteUserPlaylist", NoHUD, QJsonObject{{"playlistIdList", ids}}, s, f, c);
}

// The records change when the reply arrives, not when this call returns, so playLists() right
// after it may still give the earlier ones. The object is passed as context as well as captured;
// without the context the lambda could run on a destroyed object.
void TQHttpTool::request_PlayList()
{
    request_PlayListSuccess(
        [this](const QJsonObject &reply) {
            // Cleared only once a reply has come, so the old records stay while the request runs
            // and after a failure, whose callback is empty. Without the clear, a second fetch
            // would append to the first.
            m_playLists.clear();
            // Each step tolerates a missing or mistyped value: toObject() and toArray() give empty
            // results, so a reply without a list inside content leaves m_playLists empty.
            const QJsonArray list =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")).toArray();
            for (const QJsonValue &v : list) {
                // An entry that is not an object becomes an empty one and still adds a record,
                // with empty icon URL and name.
                const QJsonObject o = v.toObject();
                // Filled by position: icon URL, name, id. toString() gives an empty string for a
                // value of another type, which would lose a numeric id; the id goes through
                // valueFromJSON instead.
                m_playLists.append({o.value(QStringLiteral("iconUrl")).toString(),
                                    o.value(QStringLiteral("name")).toString(),
                                    ModelMapping::valueFromJSON(o.value(QStringLiteral("playlistId")))});
            }
        },
        [](const HTTPError &) {}, this);
}

// The four-argument call picks the static overload, so this does not recurse. Both callbacks are
// empty: the outcome goes unreported and m_playLists is not refreshed, so a later request_PlayList
// is needed to see the new list.
void TQHttpTool::request_CreatePlayList(const QString &name)
{
    request_CreatePlayList(
        name, [](const QJsonObject &) {}, [](const HTTPError &) {}, this);
}

// --- Comments ---
void TQHttpTool::request_GetAlbumComments(const QString &albumId, Success s, Failure f, QObject *c)
{
    post("streaming/comment/find_by_album", NoHUD, QJsonObject{{"albumId", albumId}}, s, f, c);
}
void TQHttpTool::request_Save_AlbumId(const QString &albumId, const QString &title, const QString &content, Success s,
                                      Failure f, QObject *c)
{
    // The "content" key here is the comment's text, one level inside the request content, and
    // shares only the name with it.
    post("streaming/comment/save_for_album", NoHUD,
         QJsonObject{{"albumId", albumId}, {"title", title}, {"content", content}}, s, f, c);
}
void TQHttpTool::request_SongMenuCommentMusiclistId(qint64 musiclistId, qint64 page, qint64 size, Success s, Failure f,
                                                    QObject *c)
{
    post("streaming/comment/find_by_musiclist", NoHUD,
         QJsonObject{{"musiclistId", musiclistId}, {"pageNo", page}, {"pageSize", size}}, s, f, c);
}
void TQHttpTool::request_RankDetailCommentType(const QString &type, qint64 categoryId, Success s, Failure f, QObject *c)
{
    post("streaming/comment/find_by_rankinglist", NoHUD, QJsonObject{{"type", type}, {"categoryId", categoryId}}, s, f,
         c);
}

// --- Search ---
void TQHttpTool::request_HotWordsSuccess(Success s, Failure f, QObject *c)
{
    get("es/getHotKeywords", HUD, s, f, c);
}
void TQHttpTool::request_SearchSuggestWithWord(const QString &keyword, Success s, Failure f, QObject *c)
{
    post("streaming/es/suggest", HUD, QJsonObject{{"keyword", keyword}, {"size", "10"}}, s, f, c);
}
void TQHttpTool::request_SearchType(const QString &type, const QString &keyword, qint32 pageNo, const QString &grade,
                                    const QString &format, const QString &bitRate, const QString &typeId,
                                    const QString &corporationId, Success s, Failure f, QObject *c)
{
    // The filters are sent even when empty, so the key set is the same for every call. Spelling
    // matters: "bitRate" here is "bitrate" in the category search, and "brandId" here is
    // "corporationId" in request_SearchAllKeyword.
    post("streaming/es/search", HUD,
         QJsonObject{{"type", type},
                     {"keyword", keyword},
                     {"pageNo", pageNo},
                     {"pageSize", 999},
                     {"grade", grade},
                     {"format", format},
                     {"bitRate", bitRate},
                     {"typeId", typeId},
                     {"brandId", corporationId}},
         s, f, c);
}
void TQHttpTool::request_SearchAllKeyword(const QString &keyword, Success s, Failure f, QObject *c)
{
    // The keyword must arrive as plain text, because it is percent-encoded here: "a b" becomes
    // "a%20b", while an already encoded "a%20b" would become "a%2520b". The other eight keys are
    // fixed, so a caller cannot ask for another page or filter.
    post("es/search", HUD,
         QJsonObject{{"keyword", queryEncoded(keyword)},
                     {"pageSize", 10},
                     {"pageNo", 0},
                     {"type", "all"},
                     {"grade", 0},
                     {"format", ""},
                     {"bitRate", ""},
                     {"typeId", 0},
                     {"corporationId", 0}},
         s, f, c);
}
void TQHttpTool::request_SearchMusic(const QString &keyword, Success s, Failure f, QObject *c)
{
    // Here and in the three methods below only the type text differs; suggestion supplies the rest
    // of the body.
    post("streaming/es/suggest", NoHUD, suggestion(keyword, "music"), s, f, c);
}
void TQHttpTool::request_SearchAlbum(const QString &keyword, Success s, Failure f, QObject *c)
{
    post("streaming/es/suggest", NoHUD, suggestion(keyword, "album"), s, f, c);
}
void TQHttpTool::request_SearchSonglist(const QString &keyword, Success s, Failure f, QObject *c)
{
    post("streaming/es/suggest", NoHUD, suggestion(keyword, "songlist"), s, f, c);
}
void TQHttpTool::request_SearchArtist(const QString &keyword, Success s, Failure f, QObject *c)
{
    post("streaming/es/suggest", NoHUD, suggestion(keyword, "artist"), s, f, c);
}

// --- Account, membership, coupons, messages, version ---
void TQHttpTool::request_LoginRegister(Success s, Failure f, QObject *c)
{
    post("streaming/register_login_device", NoHUD, None, s, f, c);
}
void TQHttpTool::request_userMembershipInfoSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/member/get_basic_info", NoHUD, None, s, f, c);
}
void TQHttpTool::request_LoginTypesSuccess(Success s, Failure f, QObject *c)
{
    get("login/getLoginPlatforms/1/win", HUD, s, f, c);
}
void TQHttpTool::request_GetCouponsGrade(qint64 grade, Success s, Failure f, QObject *c)
{
    // Only the discount coupons take a grade; the experience coupons below are asked for without
    // content.
    post("streaming/member/get_user_available_discount_coupons", NoHUD, QJsonObject{{"grade", grade}}, s, f, c);
}
void TQHttpTool::request_GetExperienceCouponsSuccess(Success s, Failure f, QObject *c)
{
    post("streaming/member/get_user_available_experience_coupons", NoHUD, None, s, f, c);
}
void TQHttpTool::request_exchangeCouponCode(const QString &code, Success s, Failure f, QObject *c)
{
    post("streaming/member/exchange_coupon", NoHUD, QJsonObject{{"couponCode", code}}, s, f, c);
}
void TQHttpTool::request_activeCouponCode(const QString &couponId, Success s, Failure f, QObject *c)
{
    // The value goes out under "couponId", as text, whereas request_exchangeCouponCode uses
    // "couponCode".
    post("streaming/member/activate_experience_coupon", NoHUD, QJsonObject{{"couponId", couponId}}, s, f, c);
}
void TQHttpTool::request_Noti(Success s, Failure f, QObject *c)
{
    post("streaming/internal_message/find", NoHUD, None, s, f, c);
}
void TQHttpTool::request_NotiDeleteId(qint64 messageId, Success s, Failure f, QObject *c)
{
    post("streaming/internal_message/delete", NoHUD, QJsonObject{{"messageId", messageId}}, s, f, c);
}
void TQHttpTool::request_checkUpdate(Success s, Failure f, QObject *c)
{
    // The category's threshold is info by default, so this line shows only once debug output for
    // cw.net is switched on. noquote() keeps the URL free of added quotes. The path is spelled
    // again in the post below, and the two must agree for the log to be true.
    qCDebug(cwNet).noquote() << QStringLiteral("update%1").arg(httpToolUrl(QStringLiteral("version/getLatestVersion")));
    post("version/getLatestVersion", NoHUD, QJsonObject{{"prodName", "Ri-Vuv"}}, s, f, c);
}
