// What every request operation puts on the wire, read back from the local service's log.
#include "TestHome.h"
#include "helper_NetFixture.h"

#include "net/TQHttpTool.h"
#include "platform/TQHardwareUUID.h"

#include <QJsonDocument>
#include <QTest>

using Invoke = std::function<void(HTTPTool::Success, HTTPTool::Failure)>;
// Lets a table column hold a whole call, which everyEndpoint() and getCarriesNoIdentity() fetch
// and run.
Q_DECLARE_METATYPE(Invoke)

using T = TQHttpTool;
using S = HTTPTool::Success;
using F = HTTPTool::Failure;

// The main test is a table with one row for each call and what it must send; the others cover
// states and values that the table does not. Each test makes its call, waits for the callback and
// then reads the service's log, which init() empties beforehand, so the first entry belongs to the
// test's own request.
class TestWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyEndpoint_data();
    void everyEndpoint();
    void getCarriesNoIdentity_data();
    void getCarriesNoIdentity();
    void loggedOutEnvelopeHasEmptyId();
    void envelopeIsIndentedJson();
    void sixtyFourBitIdsStayExact();
    void musicFollowLoggedOutSendsNothing();
    void missingAlbumIdSendsNothing();
    void keywordPercentEncoded();

private:
    LocalService m_service;
    nettest::Feedback m_feedback;
    // The id that init() logs in with. POST requests must carry it in the envelope header, and GET
    // requests nowhere.
    static constexpr const char *kUser = "cw-4242";
};

void TestWire::initTestCase()
{
    QVERIFY2(nettest::startService(m_service), qPrintable(m_service.lastError()));
}

// Logging in each time matters because two of the tests log out and do not log in again.
void TestWire::init()
{
    nettest::logIn(QString::fromLatin1(kUser));
    m_service.clearRequests();
    m_service.clearFaults();
    m_feedback.clear();
}

// A row gives the call, then the method, path, content and spinner it must lead to. Paths leave
// out the "/v1/mac" ending, which everyEndpoint() adds. The content is compared for keys, values
// and JSON types, so 0 and "0" are different expectations.
void TestWire::everyEndpoint_data()
{
    QTest::addColumn<Invoke>("invoke");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content"); // JSON text, or empty: no "content" key at all
    QTest::addColumn<bool>("spinner");

    // Lets the rows be written with plain literals. Method and path are ASCII, so Latin-1 does for
    // them; the content stays as raw bytes because some rows hold UTF-8 text.
    auto row = [](const char *name, Invoke invoke, const char *method, const char *path, const char *content,
                  bool spinner) {
        QTest::newRow(name) << invoke << QString::fromLatin1(method) << QString::fromLatin1(path) << QByteArray(content)
                            << spinner;
    };

    // catalogue and home
    row(
        "HomeData", [](S s, F f) { T::request_HomeDataSuccess(s, f); }, "POST", "streaming/home/get", "", true);
    // An id given as text goes out as text. This one is also too large for 32 bits.
    row(
        "RecommendedDetailListId",
        [](S s, F f) { T::request_RecommendedDetailListId(QStringLiteral("5000000001"), s, f); }, "POST",
        "streaming/album/get_detail", R"({"albumId":"5000000001"})", true);
    // The key is "pagesize" here, with a small s, while other operations send "pageSize". The
    // category and grade are text, the page numbers are numbers.
    row(
        "getRecommendPage", [](S s, F f) { T::request_getRecommendPage(2, 30, s, f); }, "POST",
        "streaming/album/get_recommended", R"({"categoryId":"0","grade":"0","pageNo":2,"pagesize":30})", true);
    row(
        "getNewReleasePage", [](S s, F f) { T::request_getNewReleasePage(0, 99, s, f); }, "POST",
        "streaming/album/get_newrelease", R"({"categoryId":"0","grade":"0","pageNo":0,"pagesize":99})", true);
    // Same path as the row above, but a different body and no spinner: the page is fixed at 0 with
    // 30 entries, and no category or grade is sent.
    row(
        "RecommendedAlbums", [](S s, F f) { T::request_RecommendedAlbums(s, f); }, "POST",
        "streaming/album/get_newrelease", R"({"pageNo":0,"pageSize":30})", false);
    row(
        "AllCategories", [](S s, F f) { T::request_AllCategoriesSuccess(s, f); }, "POST",
        "streaming/album/get_allcategories", "", false);
    row(
        "TopCategories", [](S s, F f) { T::request_TopCategoriesSuccess(s, f); }, "POST",
        "streaming/album/get_topcategories", "", false);
    row(
        "getMoreBrand", [](S s, F f) { T::request_getMoreBrand(s, f); }, "POST", "streaming/album/brand", "", false);
    // Each argument has a different value, so two that were swapped on the way would show: 11 must
    // arrive as "pId", 111 as "subId" and 100 as "grade".
    row(
        "GetCategoryAlbumsPid",
        [](S s, F f) {
            T::request_GetCategoryAlbumsPid(11, 111, 100, QStringLiteral("FLAC"), QStringLiteral("24bit/96kHz"),
                                            QStringLiteral("301"), QStringLiteral("hot"), 1, 20, s, f);
        },
        "POST", "streaming/category/search",
        R"({"pId":11,"subId":111,"grade":100,"format":"FLAC","bitrate":"24bit/96kHz","brandId":"301","orderby":"hot","pageNo":1,"pageSize":20})",
        true);
    // The caller passes no paging; the operation sends its own, as text.
    row(
        "FilterTags", [](S s, F f) { T::request_FilterTagsSuccess(s, f); }, "POST", "streaming/search/condition",
        R"({"pageNo":"0","pageSize":"5"})", false);
    row(
        "RankType", [](S s, F f) { T::request_RankType(QStringLiteral("W"), s, f); }, "POST",
        "streaming/music/find_hot_snapshoot", R"({"type":"W"})", false);
    // The 41 becomes "categoryId", but the 5 does not appear in the body, where the grade is 0.
    row(
        "RankDetailType", [](S s, F f) { T::request_RankDetailType(QStringLiteral("D"), 41, 5, s, f); }, "POST",
        "streaming/music/find_hot", R"({"type":"D","categoryId":41,"grade":0})", true);
    row(
        "SongMenuCategories", [](S s, F f) { T::request_SongMenuCategoriesSuccess(s, f); }, "POST",
        "streaming/musiclist/get_categories", "", false);
    // Sends the same request as the row above, and neither shows a spinner.
    row(
        "Category", [](S s, F f) { T::request_CategorySuccess(s, f); }, "POST", "streaming/musiclist/get_categories",
        "", false);
    row(
        "SongMenuCategoryId", [](S s, F f) { T::request_SongMenuCategoryId(qint64(211), 0, 30, s, f); }, "POST",
        "streaming/musiclist/find_by_category", R"({"categoryId":211,"pageNo":0,"pageSize":30})", false);
    row(
        "SongMenuPage", [](S s, F f) { T::request_SongMenuPage(1, 10, s, f); }, "POST",
        "streaming/musiclist/find_recommended", R"({"pageNo":1,"pageSize":10})", true);
    // This row and the next are two operations with the same path and keys. The id here needs more
    // than 32 bits, the one in the next row does not.
    row(
        "SongMenuDetail", [](S s, F f) { T::request_SongMenuDetail(0, 0, 6000000001, s, f); }, "POST",
        "streaming/musiclist/get_detail", R"({"categoryId":0,"grade":0,"musiclistId":6000000001})", true);
    row(
        "RecommandMusicListDetail",
        [](S s, F f) { T::request_RecommandMusicListDetailWithCategoryID(0, 0, 60001, s, f); }, "POST",
        "streaming/musiclist/get_detail", R"({"categoryId":0,"grade":0,"musiclistId":60001})", true);

    // tracks, favourites, own song lists
    row(
        "SongDetail", [](S s, F f) { T::request_SongDetail(42, s, f); }, "POST", "streaming/music/get_detail",
        R"({"musicId":"42"})", false);
    // The index stays a number, whereas the row above turns the number 42 into the text "42".
    row(
        "MusicSliceInfoWithIndex", [](S s, F f) { T::request_MusicSliceInfoWithIndex(700001, s, f); }, "POST",
        "streaming/play/get_segment_index", R"({"indexId":700001})", false);
    row(
        "freeTrialPlayList", [](S s, F f) { T::request_freeTrialPlayListSuccess(s, f); }, "POST",
        "streaming/free_trial/find_music", "", false);
    row(
        "freeTrialSegmentInfo", [](S s, F f) { T::request_freeTrialSegmentInfoByIndexId(700021, s, f); }, "POST",
        "streaming/free_trial/get_segment_index", R"({"indexId":700021})", false);
    // Here "musicId" is sent as a number, unlike in the SongDetail row.
    row(
        "freeTrialSongDetail", [](S s, F f) { T::request_freeTrialSongDetail(30021, s, f); }, "POST",
        "streaming/free_trial/get_music_detail", R"({"musicId":30021})", false);
    // For a GET row the empty content only fills the column: everyEndpoint() checks that the body
    // is empty and returns before it looks at any content.
    row(
        "MusicInfo", [](S s, F f) { T::request_MusicInfoSuccess(s, f); }, "GET", "musicapi/streaming/get_index/1", "",
        true);
    // The flag must go out as a JSON boolean, and a false one is still sent, not left out. The
    // next two rows cover true.
    row(
        "CollectionAlbumId", [](S s, F f) { T::request_CollectionAlbumId(5000000001, false, s, f); }, "POST",
        "streaming/album/follow", R"({"albumId":5000000001,"isFollow":false})", false);
    row(
        "CollectionMusicId", [](S s, F f) { T::request_CollectionMusicId(3000000001, true, s, f); }, "POST",
        "streaming/music/follow", R"({"musicId":3000000001,"isFollow":true})", false);
    row(
        "CollectionMusiclistId", [](S s, F f) { T::request_CollectionMusiclistId(6000000002, true, s, f); }, "POST",
        "streaming/musiclist/follow", R"({"musiclistId":6000000002,"isFollow":true})", false);
    row(
        "CollectionAlbums", [](S s, F f) { T::request_CollectionAlbumsCategoryId(0, 0, 0, 999, s, f); }, "POST",
        "streaming/album/find_follow", R"({"categoryId":0,"grade":0,"pageNo":0,"pageSize":999})", true);
    // The values 1 to 4 pin the order of the arguments: category, grade, page number, page size.
    // The row above, with three zeros, could not show a swap among them.
    row(
        "CollectionMusics", [](S s, F f) { T::request_CollectionMusicsCategoryId(1, 2, 3, 4, s, f); }, "POST",
        "streaming/music/find_follow", R"({"categoryId":1,"grade":2,"pageNo":3,"pageSize":4})", false);
    row(
        "CollectionMusiclists", [](S s, F f) { T::request_CollectionMusiclistsPageNo(0, 999, s, f); }, "POST",
        "streaming/musiclist/find_follow", R"({"pageNo":0,"pageSize":999})", false);
    // Three operations read this path. This one and the next send no content and show no spinner.
    row(
        "findUserPlaylist", [](S s, F f) { T::request_findUserPlaylist(s, f); }, "POST",
        "streaming/play/findUserPlaylist", "", false);
    row(
        "UserPlayList", [](S s, F f) { T::request_UserPlayList(s, f); }, "POST", "streaming/play/findUserPlaylist", "",
        false);
    // The same path again, but with a spinner and an empty object as content. The text "{}" is not
    // empty, so everyEndpoint() requires the "content" key to be there.
    row(
        "PlayListSuccess", [](S s, F f) { T::request_PlayListSuccess(s, f); }, "POST",
        "streaming/play/findUserPlaylist", "{}", true);
    row(
        "findUserPlaylistId", [](S s, F f) { T::request_findUserPlaylistId(QStringLiteral("7000000001"), s, f); },
        "POST", "streaming/play/findUserPlaylistDetail", R"({"playlistId":"7000000001"})", true);
    // The name must survive as UTF-8. An empty track list is still sent as the key "musicIds" with
    // empty text.
    row(
        "saveUserPlaylistName",
        [](S s, F f) { T::request_saveUserPlaylistName(QStringLiteral("我的歌单"), 0, QStringLiteral(""), s, f); },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"我的歌单","playlistId":0,"musicIds":""})", false);
    // A song list's id goes back in the JSON type the service gave it, but to save a list it is
    // always a number: the one its text starts with, 0 when it starts with none.
    row(
        "findUserPlaylistId, number id",
        [](S s, F f) { T::request_findUserPlaylistId(qint64(9007199254740993), s, f); }, "POST",
        "streaming/play/findUserPlaylistDetail", R"({"playlistId":9007199254740993})", true);
    // A number needs no conversion when a list is saved; compare the next row, where the same id
    // starts out as text.
    row(
        "saveUserPlaylistName, number id",
        [](S s, F f) {
            T::request_saveUserPlaylistName(QStringLiteral("L"), qint64(7000000001), QStringLiteral("3"), s, f);
        },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"L","playlistId":7000000001,"musicIds":"3"})", false);
    // Text made up of digits only becomes the number 7000000001, without quotes in the JSON.
    row(
        "saveUserPlaylistName, decimal text id",
        [](S s, F f) {
            T::request_saveUserPlaylistName(QStringLiteral("L"), QStringLiteral("7000000001"), QStringLiteral(""), s,
                                            f);
        },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"L","playlistId":7000000001,"musicIds":""})", false);
    // The leading space is skipped and reading stops at the hyphen, so " 7000000001-b" gives
    // 7000000001.
    row(
        "saveUserPlaylistName, text id that starts with a number",
        [](S s, F f) {
            T::request_saveUserPlaylistName(QStringLiteral("L"), QStringLiteral(" 7000000001-b"), QStringLiteral("3"),
                                            s, f);
        },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"L","playlistId":7000000001,"musicIds":"3"})", false);
    // The first character is no digit, so the result is 0; the 7 further on is not picked up.
    row(
        "saveUserPlaylistName, text id that is no number",
        [](S s, F f) {
            T::request_saveUserPlaylistName(QStringLiteral("L"), QStringLiteral("pl-7"), QStringLiteral("3"), s, f);
        },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"L","playlistId":0,"musicIds":"3"})", false);
    // An id that holds nothing also becomes the number 0, not null or a missing key.
    row(
        "saveUserPlaylistName, no id (a new list)",
        [](S s, F f) { T::request_saveUserPlaylistName(QStringLiteral("L"), TQServiceId(), QStringLiteral(""), s, f); },
        "POST", "streaming/play/saveUserPlaylist", R"({"name":"L","playlistId":0,"musicIds":""})", false);
    // Deleting keeps the id's JSON type, unlike saving: a number goes into the list as a number
    // here, and the text id two rows on goes in as text.
    row(
        "deleteUserPlaylist, number id", [](S s, F f) { T::request_deleteUserPlaylist({qint64(7000000001)}, s, f); },
        "POST", "streaming/play/deleteUserPlaylist", R"({"playlistIdList":[7000000001]})", false);
    // Posts to the same path as saving, with id 0 and no "musicIds" key at all.
    row(
        "CreatePlayList", [](S s, F f) { T::request_CreatePlayList(QStringLiteral("新歌单"), s, f); }, "POST",
        "streaming/play/saveUserPlaylist", R"({"playlistId":0,"name":"新歌单"})", false);
    row(
        "deleteUserPlaylist", [](S s, F f) { T::request_deleteUserPlaylist({QStringLiteral("7000000001")}, s, f); },
        "POST", "streaming/play/deleteUserPlaylist", R"({"playlistIdList":["7000000001"]})", false);

    // comments
    row(
        "GetAlbumComments", [](S s, F f) { T::request_GetAlbumComments(QStringLiteral("5000000001"), s, f); }, "POST",
        "streaming/comment/find_by_album", R"({"albumId":"5000000001"})", false);
    // An empty title is sent as empty text, so the key stays in the body.
    row(
        "Save_AlbumId",
        [](S s, F f) {
            T::request_Save_AlbumId(QStringLiteral("5000000001"), QString(""), QStringLiteral("好听"), s, f);
        },
        "POST", "streaming/comment/save_for_album", R"({"albumId":"5000000001","title":"","content":"好听"})", false);
    // The same kind of data as for albums, but here the id is a number and the paging is passed in
    // by the caller.
    row(
        "SongMenuComment", [](S s, F f) { T::request_SongMenuCommentMusiclistId(6000000001, 0, 999, s, f); }, "POST",
        "streaming/comment/find_by_musiclist", R"({"musiclistId":6000000001,"pageNo":0,"pageSize":999})", false);
    row(
        "RankDetailComment", [](S s, F f) { T::request_RankDetailCommentType(QStringLiteral("M"), 42, s, f); }, "POST",
        "streaming/comment/find_by_rankinglist", R"({"type":"M","categoryId":42})", false);

    // search
    row(
        "HotWords", [](S s, F f) { T::request_HotWordsSuccess(s, f); }, "GET", "es/getHotKeywords", "", true);
    // The count of 10 comes from the operation and is sent as text.
    row(
        "SearchSuggest", [](S s, F f) { T::request_SearchSuggestWithWord(QStringLiteral("巴赫"), s, f); }, "POST",
        "streaming/es/suggest", R"({"keyword":"巴赫","size":"10"})", true);
    // The page size of 999 is set by the operation, as the caller gives only the page number.
    // Filters left empty are still sent, as empty text.
    row(
        "SearchType",
        [](S s, F f) {
            T::request_SearchType(QStringLiteral("album"), QStringLiteral("Bach"), 3, QString(""),
                                  QStringLiteral("FLAC"), QString(""), QString(""), QStringLiteral("301"), s, f);
        },
        "POST", "streaming/es/search",
        R"({"type":"album","keyword":"Bach","pageNo":3,"pageSize":999,"grade":"","format":"FLAC","bitRate":"","typeId":"","brandId":"301"})",
        true);
    // The keyword is percent-encoded before it goes into the JSON, so the space becomes "%20". The
    // path has no "streaming/" in front, unlike the search in the row above.
    row(
        "SearchAllKeyword", [](S s, F f) { T::request_SearchAllKeyword(QStringLiteral("Blue Train"), s, f); }, "POST",
        "es/search",
        R"({"keyword":"Blue%20Train","pageSize":10,"pageNo":0,"type":"all","grade":0,"format":"","bitRate":"","typeId":0,"corporationId":0})",
        true);
    // This and the next three rows differ only in "type". They share their path with
    // SearchSuggest, but send paging and a grade, all as text, in place of "size".
    row(
        "SearchMusic", [](S s, F f) { T::request_SearchMusic(QStringLiteral("Aria"), s, f); }, "POST",
        "streaming/es/suggest", R"({"keyword":"Aria","pageSize":"10","pageNo":"0","grade":"0","type":"music"})", false);
    row(
        "SearchAlbum", [](S s, F f) { T::request_SearchAlbum(QStringLiteral("Aria"), s, f); }, "POST",
        "streaming/es/suggest", R"({"keyword":"Aria","pageSize":"10","pageNo":"0","grade":"0","type":"album"})", false);
    row(
        "SearchSonglist", [](S s, F f) { T::request_SearchSonglist(QStringLiteral("Aria"), s, f); }, "POST",
        "streaming/es/suggest", R"({"keyword":"Aria","pageSize":"10","pageNo":"0","grade":"0","type":"songlist"})",
        false);
    row(
        "SearchArtist", [](S s, F f) { T::request_SearchArtist(QStringLiteral("Aria"), s, f); }, "POST",
        "streaming/es/suggest", R"({"keyword":"Aria","pageSize":"10","pageNo":"0","grade":"0","type":"artist"})",
        false);

    // account
    row(
        "LoginRegister", [](S s, F f) { T::request_LoginRegister(s, f); }, "POST", "streaming/register_login_device",
        "", false);
    row(
        "userMembershipInfo", [](S s, F f) { T::request_userMembershipInfoSuccess(s, f); }, "POST",
        "streaming/member/get_basic_info", "", false);
    row(
        "LoginTypes", [](S s, F f) { T::request_LoginTypesSuccess(s, f); }, "GET", "login/getLoginPlatforms/1/win", "",
        true);
    row(
        "GetCouponsGrade", [](S s, F f) { T::request_GetCouponsGrade(0, s, f); }, "POST",
        "streaming/member/get_user_available_discount_coupons", R"({"grade":0})", false);
    row(
        "GetExperienceCoupons", [](S s, F f) { T::request_GetExperienceCouponsSuccess(s, f); }, "POST",
        "streaming/member/get_user_available_experience_coupons", "", false);
    row(
        "exchangeCouponCode", [](S s, F f) { T::request_exchangeCouponCode(QStringLiteral("CW-2026-PLUS"), s, f); },
        "POST", "streaming/member/exchange_coupon", R"({"couponCode":"CW-2026-PLUS"})", false);
    // The coupon's id is made of digits but stays text.
    row(
        "activeCouponCode", [](S s, F f) { T::request_activeCouponCode(QStringLiteral("4000000101"), s, f); }, "POST",
        "streaming/member/activate_experience_coupon", R"({"couponId":"4000000101"})", false);
    // With no content and no spinner, this is the call that later tests use as a probe.
    row(
        "Noti", [](S s, F f) { T::request_Noti(s, f); }, "POST", "streaming/internal_message/find", "", false);
    // The message id is passed as a number and stays one in the JSON.
    row(
        "NotiDeleteId", [](S s, F f) { T::request_NotiDeleteId(2000000001, s, f); }, "POST",
        "streaming/internal_message/delete", R"({"messageId":2000000001})", false);
    row(
        "checkUpdate", [](S s, F f) { T::request_checkUpdate(s, f); }, "POST", "version/getLatestVersion",
        R"({"prodName":"Ri-Vuv"})", false);
}

// Runs once for each row. It checks what the caller notices first, meaning callbacks, thread and
// spinner, and then the one request in the service's log.
void TestWire::everyEndpoint()
{
    QFETCH(Invoke, invoke);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(bool, spinner);

    nettest::Recorder rec;
    invoke(rec.success(), rec.failure());
    // Checked before the event loop runs, so the spinner has to be up when the operation returns.
    QCOMPARE(m_feedback.spinners(), spinner ? 1 : 0);
    QTRY_COMPARE(rec.outcome->calls(), 1);
    QCOMPARE(rec.outcome->successes, 1);
    QVERIFY(rec.outcome->allOnMainThread);
    // The spinner may go only after the callback, so this waits instead of checking once.
    QTRY_COMPARE(m_feedback.spinners(), 0);
    QCOMPARE(m_feedback.strays(), 0);
    QCOMPARE(m_feedback.loginRefusals(), 0);

    const QList<ServiceRequest> log = m_service.requests();
    // One call may lead to one request only; a repeated or extra one fails here, before the
    // contents are looked at.
    QCOMPARE(log.size(), 1);
    const ServiceRequest &r = log.first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.path, path + QStringLiteral("/v1/mac"));
    QVERIFY2(r.query.isEmpty(), qPrintable(r.query));
    // A GET has no envelope, so the checks below do not apply to it.
    if (method == QLatin1String("GET")) {
        QVERIFY(r.body.isEmpty());
        return;
    }
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(r.json.isObject());
    const QJsonObject env = r.envelope();
    const QJsonObject header = env.value(QStringLiteral("header")).toObject();
    // Fixes the header at two fields, so an additional one would fail even if the two below were
    // right.
    QCOMPARE(header.size(), 2);
    QCOMPARE(header.value(QStringLiteral("coraWaveId")), QJsonValue(QString::fromLatin1(kUser)));
    QCOMPARE(header.value(QStringLiteral("imei")), QJsonValue(TQHardwareUUID::thisMachine()));
    // Built from the row and not from what was received, for the comparison with the raw body at
    // the end.
    QJsonObject expectedEnvelope{
        {QStringLiteral("header"), QJsonObject{{QStringLiteral("coraWaveId"), QString::fromLatin1(kUser)},
                                               {QStringLiteral("imei"), TQHardwareUUID::thisMachine()}}}};
    // The key must be missing altogether: one holding null or an empty object fails, and so does
    // any other key beside the header.
    if (content.isEmpty()) {
        QVERIFY(!env.contains(QStringLiteral("content")));
        QCOMPARE(env.size(), 1);
    } else {
        const QJsonObject expected = QJsonDocument::fromJson(content).object();
        const QJsonObject sent = env.value(QStringLiteral("content")).toObject();
        // toObject() gives an empty object for a value of any other type, so without this check
        // the "{}" row would accept a null or a text.
        QVERIFY(env.value(QStringLiteral("content")).isObject());
        // QJsonObject returns its keys sorted, so this compares which keys there are, not the
        // order they were sent in.
        QCOMPARE(QStringList(sent.keys()), QStringList(expected.keys()));
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QJsonValue got = sent.value(it.key());
            // Checked ahead of the value so that the message can name the key when, say, "42" was
            // sent in place of 42.
            QVERIFY2(got.type() == it.value().type(), qPrintable(QStringLiteral("type of %1").arg(it.key())));
            QCOMPARE(got, it.value());
        }
        expectedEnvelope.insert(QStringLiteral("content"), expected);
    }
    // And the body byte for byte: the envelope as the JSON writer writes it, indented.
    QCOMPARE(r.body, QJsonDocument(expectedEnvelope).toJson(QJsonDocument::Indented));
}

// These are the three operations that the endpoint table lists as GET. A new GET operation needs a
// row here as well.
void TestWire::getCarriesNoIdentity_data()
{
    QTest::addColumn<Invoke>("invoke");
    // The lambda is wrapped explicitly because its own type would not match the column, which was
    // declared as Invoke.
    QTest::newRow("HotWords") << Invoke([](S s, F f) { T::request_HotWordsSuccess(s, f); });
    QTest::newRow("MusicInfo") << Invoke([](S s, F f) { T::request_MusicInfoSuccess(s, f); });
    QTest::newRow("LoginTypes") << Invoke([](S s, F f) { T::request_LoginTypesSuccess(s, f); });
}

void TestWire::getCarriesNoIdentity()
{
    QFETCH(Invoke, invoke);
    nettest::Recorder rec;
    invoke(rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    // value(0) gives an empty request when the log has none, so the method check fails cleanly
    // instead of the index going out of range.
    const ServiceRequest r = m_service.requests().value(0);
    QCOMPARE(r.method, QStringLiteral("GET"));
    QVERIFY(r.query.isEmpty());
    QVERIFY(r.body.isEmpty());
    // Neither the user's id nor the machine's may hide in a header; path, query and body are
    // checked separately. On failure the message is the name of the header.
    for (const auto &h : r.headers) {
        QVERIFY2(!h.second.contains(kUser), h.first.constData());
        QVERIFY2(!h.second.contains(TQHardwareUUID::thisMachine().toLatin1()), h.first.constData());
    }
    QVERIFY(!r.path.contains(QLatin1String(kUser)));
}

// Logged out, the id is sent as empty text and not left out. The isString() check is what tells
// the two apart, as toString() gives an empty string for a missing key too.
void TestWire::loggedOutEnvelopeHasEmptyId()
{
    nettest::logOut();
    nettest::Recorder rec;
    T::request_LoginRegister(rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    const QJsonObject header = m_service.requests().value(0).envelopeHeader();
    QVERIFY(header.value(QStringLiteral("coraWaveId")).isString());
    QCOMPARE(header.value(QStringLiteral("coraWaveId")).toString(), QString());
    // A register call sends no content, whether or not somebody is logged in.
    QVERIFY(!m_service.requests().value(0).hasContent());
}

void TestWire::envelopeIsIndentedJson()
{
    nettest::Recorder rec;
    T::request_RankType(QStringLiteral("D"), rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    const QByteArray body = m_service.requests().value(0).body;
    // A brace, a line break, four spaces and a quote are how the indented form begins; the compact
    // form would have the quote directly after the brace.
    QVERIFY2(body.contains("{\n    \""), body.constData());
}

void TestWire::sixtyFourBitIdsStayExact()
{
    // Beyond both 32 bits and the 53 bits a double holds exactly.
    const qint64 id = 9007199254740993LL;
    // The id is 2^53 + 1. A double can hold only 9007199254740992 or 9007199254740994 next to it,
    // so any step through a double would change the last digit.
    nettest::Recorder rec;
    T::request_CollectionAlbumId(id, true, rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    const ServiceRequest r = m_service.requests().value(0);
    // Looks at the raw text first, so the result does not depend on how the parser reads numbers.
    QVERIFY(r.body.contains("9007199254740993"));
    QCOMPARE(r.content().value(QStringLiteral("albumId")).toInteger(), id);

    // And back: an id in the reply reaches the caller whole.
    nettest::Recorder detail;
    T::request_RecommendedDetailListId(QStringLiteral("5000000001"), detail.success(), detail.failure());
    QTRY_COMPARE(detail.outcome->calls(), 1);
    const QJsonObject album = detail.outcome->reply.value(QStringLiteral("content")).toObject();
    // toInteger() gives 0 for a missing value, so a reply without the id fails here as well.
    QCOMPARE(album.value(QStringLiteral("albumId")).toInteger(), 5000000001LL);
    // Follows the first disc to its first track. An empty list on the way gives an undefined value
    // and in the end 0, so a changed reply fails the comparison and does not crash.
    const QJsonObject track = album.value(QStringLiteral("cdList"))
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value(QStringLiteral("musiclist"))
                                  .toArray()
                                  .at(0)
                                  .toObject();
    QCOMPARE(track.value(QStringLiteral("musicId")).toInteger(), 3000000001LL);
}

void TestWire::musicFollowLoggedOutSendsNothing()
{
    nettest::logOut();
    nettest::Recorder rec;
    // With nobody logged in, this call must end in a login refusal: no spinner, no request and
    // neither callback.
    T::request_CollectionMusicId(3000000001, true, rec.success(), rec.failure());
    // Told before the call returns, so the alert is answered before the caller goes on.
    QCOMPARE(m_feedback.loginRefusals(), 1);
    QCOMPARE(m_feedback.spinners(), 0);
    // A request sent later still arrives first in the log: nothing went out before it.
    nettest::Recorder probe;
    T::request_Noti(probe.success(), probe.failure());
    QTRY_COMPARE(probe.outcome->calls(), 1);
    // The only entry is the probe's, as the next line confirms by its endpoint.
    QCOMPARE(m_service.requests().size(), 1);
    QCOMPARE(m_service.requests().value(0).endpoint, QStringLiteral("streaming/internal_message/find"));
    QCOMPARE(rec.outcome->calls(), 0);
}

// A null id stops the operation before it shows a spinner or sends anything, and neither callback
// is called. A caller that waits for one of them would wait for good.
void TestWire::missingAlbumIdSendsNothing()
{
    nettest::Recorder rec;
    T::request_RecommendedDetailListId(QString(), rec.success(), rec.failure());
    QCOMPARE(m_feedback.spinners(), 0);
    // Without a later request that has been answered, an empty log could just mean that the first
    // had not arrived yet.
    nettest::Recorder probe;
    T::request_Noti(probe.success(), probe.failure());
    QTRY_COMPARE(probe.outcome->calls(), 1);
    QCOMPARE(m_service.requests().size(), 1);
    QCOMPARE(rec.outcome->calls(), 0);
}

// The two characters take three UTF-8 bytes each, E5 A4 9C and E7 A9 BA, and the space becomes
// %20. The "&" and "?" must stay as they are.
void TestWire::keywordPercentEncoded()
{
    nettest::Recorder rec;
    T::request_SearchAllKeyword(QStringLiteral("夜空 a&b?"), rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    // Read from the parsed JSON, so the percent signs are part of the keyword's value and not
    // something the transfer added.
    const QString sent = m_service.requests().value(0).content().value(QStringLiteral("keyword")).toString();
    QCOMPARE(sent, QStringLiteral("%E5%A4%9C%E7%A9%BA%20a&b?"));
    // The service decodes it and finds the album.
    const QJsonObject albums =
        rec.outcome->reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("album")).toObject();
    QVERIFY(albums.contains(QStringLiteral("content")));
}

CW_TEST_MAIN(TestWire)
#include "tst_wire.moc"
