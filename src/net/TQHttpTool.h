#pragma once
// One request operation per service endpoint. Each builds its "content" from its own typed
// arguments, under the service's key names, and hands it with its fixed path and spinner flag to
// the transport. It may be called from any thread, runs exactly one of its callbacks on the main
// thread (none when its precondition fails), and drops the reply when the optional `context` was
// destroyed before it came.
#include "net/HTTPTool.h"
#include "net/TQPlayListModel.h"
#include "net/TQServiceId.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

class TQHttpTool : public QObject
{
    Q_OBJECT
public:
    using Success = HTTPTool::Success;
    using Failure = HTTPTool::Failure;

    explicit TQHttpTool(QObject *parent = nullptr) : QObject(parent) {}

    // API base URL + path + "/v1/mac".
    static QString httpToolUrl(const QString &path);

    // --- Catalogue and home ---
    static void request_HomeDataSuccess(Success s, Failure f, QObject *ctx = nullptr);
    // A null album id sends nothing and runs neither callback.
    static void request_RecommendedDetailListId(const QString &albumId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_getRecommendPage(qint64 page, qint64 size, Success s, Failure f, QObject *ctx = nullptr);
    static void request_getNewReleasePage(qint64 page, qint64 size, Success s, Failure f, QObject *ctx = nullptr);
    static void request_RecommendedAlbums(Success s, Failure f, QObject *ctx = nullptr);
    static void request_AllCategoriesSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_TopCategoriesSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_getMoreBrand(Success s, Failure f, QObject *ctx = nullptr);
    // format, bitrate and brandId are the filter options' ids as the service gave them.
    static void request_GetCategoryAlbumsPid(qint64 pId, qint64 subId, qint64 grade, const TQServiceId &format,
                                             const TQServiceId &bitrate, const TQServiceId &brandId,
                                             const QString &orderBy, qint64 pageNo, qint64 pageSize, Success s,
                                             Failure f, QObject *ctx = nullptr);
    static void request_FilterTagsSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_RankType(const QString &type, Success s, Failure f, QObject *ctx = nullptr);
    // "grade" always goes out as 0.
    static void request_RankDetailType(const QString &type, qint64 categoryId, qint64 grade, Success s, Failure f,
                                       QObject *ctx = nullptr);
    static void request_SongMenuCategoriesSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_CategorySuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_SongMenuCategoryId(qint64 categoryId, qint64 page, qint64 size, Success s, Failure f,
                                           QObject *ctx = nullptr);
    static void request_SongMenuPage(qint64 page, qint64 size, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SongMenuDetail(qint64 categoryId, qint64 grade, qint64 musiclistId, Success s, Failure f,
                                       QObject *ctx = nullptr);
    static void request_RecommandMusicListDetailWithCategoryID(qint32 categoryId, qint32 grade, qint32 musiclistId,
                                                               Success s, Failure f, QObject *ctx = nullptr);

    // --- Tracks, favourites, own song lists ---
    static void request_SongDetail(qint64 musicId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_MusicSliceInfoWithIndex(qint64 indexId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_freeTrialPlayListSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_freeTrialSegmentInfoByIndexId(qint64 indexId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_freeTrialSongDetail(qint64 musicId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_MusicInfoSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_CollectionAlbumId(qint64 albumId, bool isFollow, Success s, Failure f, QObject *ctx = nullptr);
    // Logged out: sends nothing, runs neither callback, and tells the user interface
    // (HTTPWorker::loginRequired).
    static void request_CollectionMusicId(qint64 musicId, bool isFollow, Success s, Failure f, QObject *ctx = nullptr);
    static void request_CollectionMusiclistId(qint64 musiclistId, bool isFollow, Success s, Failure f,
                                              QObject *ctx = nullptr);
    static void request_CollectionAlbumsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                   Success s, Failure f, QObject *ctx = nullptr);
    static void request_CollectionMusicsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                   Success s, Failure f, QObject *ctx = nullptr);
    static void request_CollectionMusiclistsPageNo(qint64 pageNo, qint64 pageSize, Success s, Failure f,
                                                   QObject *ctx = nullptr);
    static void request_findUserPlaylist(Success s, Failure f, QObject *ctx = nullptr);
    static void request_UserPlayList(Success s, Failure f, QObject *ctx = nullptr);
    static void request_PlayListSuccess(Success s, Failure f, QObject *ctx = nullptr);
    // A song list's id goes out as the service gave it (a number or a text).
    static void request_findUserPlaylistId(const TQServiceId &playlistId, Success s, Failure f, QObject *ctx = nullptr);
    // The id always goes out as a number (TQServiceId::number; 0 for a new list); musicIds:
    // decimal ids joined with ",", one id, or "" to save only the name.
    static void request_saveUserPlaylistName(const QString &name, const TQServiceId &playlistId,
                                             const QString &musicIds, Success s, Failure f, QObject *ctx = nullptr);
    static void request_CreatePlayList(const QString &name, Success s, Failure f, QObject *ctx = nullptr);
    static void request_deleteUserPlaylist(const QList<TQServiceId> &playlistIds, Success s, Failure f,
                                           QObject *ctx = nullptr);

    // Instance operations nothing calls: fetch the own lists into records, create a list.
    void request_PlayList();
    void request_CreatePlayList(const QString &name);
    QList<TQPlayListModel> playLists() const { return m_playLists; }

    // --- Comments ---
    static void request_GetAlbumComments(const QString &albumId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_Save_AlbumId(const QString &albumId, const QString &title, const QString &content, Success s,
                                     Failure f, QObject *ctx = nullptr);
    static void request_SongMenuCommentMusiclistId(qint64 musiclistId, qint64 page, qint64 size, Success s, Failure f,
                                                   QObject *ctx = nullptr);
    static void request_RankDetailCommentType(const QString &type, qint64 categoryId, Success s, Failure f,
                                              QObject *ctx = nullptr);

    // --- Search ---
    static void request_HotWordsSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchSuggestWithWord(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);
    // The label filter (corporationId) travels as "brandId"; pages of 999.
    static void request_SearchType(const QString &type, const QString &keyword, qint32 pageNo, const QString &grade,
                                   const QString &format, const QString &bitRate, const QString &typeId,
                                   const QString &corporationId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchAllKeyword(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchMusic(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchAlbum(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchSonglist(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);
    static void request_SearchArtist(const QString &keyword, Success s, Failure f, QObject *ctx = nullptr);

    // --- Account, membership, coupons, messages, version ---
    static void request_LoginRegister(Success s, Failure f, QObject *ctx = nullptr);
    static void request_userMembershipInfoSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_LoginTypesSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_GetCouponsGrade(qint64 grade, Success s, Failure f, QObject *ctx = nullptr);
    static void request_GetExperienceCouponsSuccess(Success s, Failure f, QObject *ctx = nullptr);
    static void request_exchangeCouponCode(const QString &code, Success s, Failure f, QObject *ctx = nullptr);
    static void request_activeCouponCode(const QString &couponId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_Noti(Success s, Failure f, QObject *ctx = nullptr);
    static void request_NotiDeleteId(qint64 messageId, Success s, Failure f, QObject *ctx = nullptr);
    static void request_checkUpdate(Success s, Failure f, QObject *ctx = nullptr);

private:
    QList<TQPlayListModel> m_playLists;
};
