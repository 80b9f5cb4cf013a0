// The song-list detail page against the local service with a logged-in user: its two requests
// from each entry, header and tabs, comments in either order, play all and row plays, the
// favourite round trip with refusals, and the multi-select page.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SongListFixture.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumMultVC.h"
#include "album/TQAlbumPostCommentItem.h"
#include "controls/TQOptionalView.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "player/TQPlayListInstance.h"
#include "songlists/TQHeaderListView.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuDetailView.h"
#include "songlists/TQSongMenuHeader.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace songlistfixture;
// Lets a ServiceFault be a column type, which favouriteRefused_data() and its QFETCH need.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
const qint64 kBach = 6000000001; // three tracks, one comment
const qint64 kJazz = 6000000002; // two tracks, no comments
} // namespace

// Drives real detail pages against one service and one window that all cases share. init() puts
// the login, the service, the messages and the play queue back to a known start, and cleanup()
// takes the pages away. Most cases get their page from open(), which can wait for both replies;
// the cases about timing set a delay on one endpoint and act before its reply is in.
class TestSongMenuDetail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesSendBothRequests_data();
    void entriesSendBothRequests();
    void headerAndTabs_data();
    void headerAndTabs();
    void commentsAfterDetailShowAtOnce();
    void commentPostedUnderTheListsId();
    void playAllAndRows();
    void playAllWithoutList();
    void favouriteRoundTrip();
    void favouriteRefused_data();
    void favouriteRefused();
    void favouriteLoggedOutOrTooEarly();
    void multiSelect();
    void closedBeforeReplies();

private:
    // Pass false for wait when a case must act before the replies, or when the detail request is
    // made to fail.
    std::shared_ptr<TQSongMenuDetailVC> open(qint64 id, bool wait = true);
    bool listFollowed(qint64 id);
    LocalService service;
    std::unique_ptr<QWidget> window;
};

void TestSongMenuDetail::initTestCase()
{
    QVERIFY(startService(service));
    showContentArea();
    installAlertHook();
    // 1192 is the narrow layout's width and the one cleanup() goes back to.
    window = mainWindowOfWidth(1192);
}

// Cases compare whole lists of toasts, alerts and requests, and playAllWithoutList() counts the
// songs in the shared queue, so anything left from an earlier case would break them. Logging in
// belongs here because one case logs out halfway, and a failed check there would return before it
// logs in again.
void TestSongMenuDetail::init()
{
    logIn();
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    alerts().clear();
    cwtest::clearToasts();
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQInterfaceSkipManager::shared()->insertAboverMainVC(std::make_shared<NSViewController>());
}

// Runs after a failed case too, so the 1800 and 1801 widths of headerAndTabs() never reach the
// next one.
void TestSongMenuDetail::cleanup()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    window->resize(1192, 800);
}

// Opens a page from a song-list card that carries only the id. Both spies are attached before the
// id is set, so no arrival can slip past them. A wait that times out is not reported here: the
// page is returned as it stands, and the caller's own checks show what is absent.
std::shared_ptr<TQSongMenuDetailVC> TestSongMenuDetail::open(qint64 id, bool wait)
{
    auto page = std::make_shared<TQSongMenuDetailVC>();
    QSignalSpy detail(page.get(), &TQSongMenuDetailVC::detailArrived);
    QSignalSpy comments(page.get(), &TQSongMenuDetailVC::commentsArrived);
    auto card = std::make_shared<TQMusicMenuModel>();
    card->musiclistId = id;
    page->setMenuModel(card);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    page->view()->resize(1000, 700);
    if (wait) {
        // QSignalSpy::wait() wants a new emission. If the comments came in while the detail was
        // awaited, waiting for them again would use up the full 5 seconds, hence the isEmpty()
        // tests.
        if (detail.isEmpty())
            detail.wait(5000);
        if (comments.isEmpty())
            comments.wait(5000);
    }
    return page;
}

// Asks the service's own state whether the user follows the list, so a case can tell a stored
// favourite from a changed label. The lambda writes to a local by reference, so withContext() has
// to finish it before returning.
bool TestSongMenuDetail::listFollowed(qint64 id)
{
    bool on = false;
    service.withContext([&](ServiceContext &ctx) {
        on = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusiclists.contains(id);
    });
    return on;
}

void TestSongMenuDetail::entriesSendBothRequests_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("id") << "id";
    QTest::newRow("home card") << "home";
    QTest::newRow("song-list card") << "card";
}

// Each entry hands over the same id in a different form: a bare number, a home recommendation or a
// song-list card. The requests that follow must not differ.
void TestSongMenuDetail::entriesSendBothRequests()
{
    QFETCH(QString, entry);
    auto page = std::make_shared<TQSongMenuDetailVC>();
    if (entry == "id") {
        page->setSongMenuId(kBach);
    } else if (entry == "home") {
        auto m = std::make_shared<TQStreamingRecommendListModel>();
        m->musiclistId = kBach;
        page->setAlbumModel(m);
    } else {
        auto m = std::make_shared<TQMusicMenuModel>();
        m->musiclistId = kBach;
        page->setMenuModel(m);
    }
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    QTRY_COMPARE(service.requests("streaming/comment/find_by_musiclist").size(), 1);
    QTRY_COMPARE(service.requests("streaming/musiclist/get_detail").size(), 1);
    // Whole objects are compared, so an extra key, an absent one or an id sent as text fails the
    // case.
    QCOMPARE(service.requests("streaming/musiclist/get_detail").first().content(),
             (QJsonObject{{"categoryId", 0}, {"grade", 0}, {"musiclistId", kBach}}));
    QCOMPARE(service.requests("streaming/comment/find_by_musiclist").first().content(),
             (QJsonObject{{"musiclistId", kBach}, {"pageNo", 0}, {"pageSize", 999}}));
    // Sending alone is not enough: the detail reply must also reach the body view, whichever entry
    // was used.
    QTRY_COMPARE(page->songView()->songMenuDetailModel() != nullptr, true);
}

void TestSongMenuDetail::headerAndTabs_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("trackWidth");
    QTest::addColumn<int>("textWidth");
    // The wide sizes apply at 1800 and are gone again at 1801, so the width is matched exactly and
    // not as a lower limit. In each row the text is 65 narrower than the track: 953 - 888 and 1560
    // - 1495.
    QTest::newRow("narrow") << 1192 << 953 << 888;
    QTest::newRow("wide") << 1800 << 1560 << 1495;
    QTest::newRow("wider than wide") << 1801 << 953 << 888;
}

void TestSongMenuDetail::headerAndTabs()
{
    QFETCH(int, width);
    QFETCH(int, trackWidth);
    QFETCH(int, textWidth);
    // The window gets its width before the page is built. Item widths follow the window and not
    // the page, which is 1700 wide in every row and still shows items of 953 or 1560.
    window->resize(width, 800);
    auto page = open(kBach);
    TQSongMenuDetailView *body = page->songView();
    page->view()->resize(1700, 700); // wide enough not to cut the items
    TQSongMenuHeader *header = body->detailTop();
    QCOMPARE(header->albumName()->stringValue(), QStringLiteral("清晨的巴赫"));
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("收藏"));
    TQHeaderListView *list = body->songMenuView();
    QCOMPARE(list->itemCount(), 3);
    QCOMPARE(list->itemAt(0)->width(), trackWidth);
    QCOMPARE(list->itemAt(0)->height(), 50);
    // Index 0 shows the tracks, 1 the introduction and 2 the comments. All three fill the same
    // list view, so its item count changes with the tab: 3, then 1, then 3 again at the end.
    header->optionView()->clickOptionalIndex(1);
    QCOMPARE(list->itemCount(), 1);
    QCOMPARE(list->itemAt(0)->size(), QSize(textWidth, 300));
    header->optionView()->clickOptionalIndex(2);
    TQAlbumCommentList *comments = body->commentList();
    QCOMPARE(comments->itemCount(), 2); // the composer and one comment
    QCOMPARE(comments->sizeOfItem(0), QSize(textWidth, 160));
    const auto c = body->commentFrameModels();
    QCOMPARE(c.size(), 1);
    QCOMPARE(comments->sizeOfItem(1).height(), c.first()->itemHeight()); // the text height + 80
    // In the comments tab the outer list holds one item, the comment list itself, which in turn
    // holds the composer and the comments.
    QCOMPARE(list->itemAt(0), static_cast<QWidget *>(comments));
    header->optionView()->clickOptionalIndex(0);
    QCOMPARE(list->itemCount(), 3);
}

// The list's composer posts through the service's one comment endpoint, with the list's id
// where the album's would go.
void TestSongMenuDetail::commentPostedUnderTheListsId()
{
    auto page = open(kBach);
    TQSongMenuDetailView *body = page->songView();
    body->detailTop()->optionView()->clickOptionalIndex(2);
    TQAlbumPostCommentItem *composer = body->commentList()->composer();
    // textCursor() returns a copy. Inserting through it changes the document, and setting it back
    // moves the visible cursor to the end of the new text.
    QTextCursor c = composer->postContents()->textCursor();
    c.insertText(QStringLiteral("好听的歌单"));
    composer->postContents()->setTextCursor(c);
    QSignalSpy done(composer, &TQAlbumPostCommentItem::postFinished);
    composer->postPress();
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().at(0).toBool(), true);
    const auto sent = service.requests("streaming/comment/save_for_album");
    QCOMPARE(sent.size(), 1);
    // toString() gives an empty string for a JSON number, so this passes only when the id is sent
    // as text.
    QCOMPARE(sent.first().content().value("albumId").toString(), QString::number(kBach));
    QCOMPARE(sent.first().content().value("content").toString(), QStringLiteral("好听的歌单"));
}

void TestSongMenuDetail::commentsAfterDetailShowAtOnce()
{
    // The delay puts the comments behind the detail. The page is built by hand because open()
    // would either wait for both replies or keep its spies to itself.
    service.setFault("streaming/comment/find_by_musiclist", ServiceFault::delay(800));
    auto page = std::make_shared<TQSongMenuDetailVC>();
    QSignalSpy detail(page.get(), &TQSongMenuDetailVC::detailArrived);
    QSignalSpy comments(page.get(), &TQSongMenuDetailVC::commentsArrived);
    page->setSongMenuId(kBach);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    QVERIFY(detail.wait(5000));
    // Confirms the order the case depends on; with the comments already in, the checks below would
    // prove nothing.
    QVERIFY(comments.isEmpty());
    page->songView()->detailTop()->optionView()->clickOptionalIndex(2);
    TQAlbumCommentList *list = page->songView()->commentList();
    QCOMPARE(list->itemCount(), 1); // the composer alone
    const int before = page->songView()->songMenuView()->itemAt(0)->height();
    QVERIFY(comments.wait(5000));
    QCOMPARE(list->itemCount(), 2); // no tab switch needed
    // The outer item must grow along with the inner list, or the new comment would have no room.
    QVERIFY(page->songView()->songMenuView()->itemAt(0)->height() > before);
}

void TestSongMenuDetail::playAllAndRows()
{
    auto page = open(kBach);
    TQSongMenuDetailView *body = page->songView();
    body->detailTop()->playAll();
    QCOMPARE(cwtest::toastTexts(), QStringList{"已经载入播放列表"});
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(queue.size(), 3);
    // Tracks enter the queue with their id but without a stream address.
    for (const auto &r : queue) {
        QVERIFY(r->musicId != 0);
        QVERIFY(r->url.isEmpty());
    }
    QCOMPARE(queue.first()->musicId, 3000000001LL);
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(0));
    // This call counts rows from 1, so 3 plays index 2. clickItem() below counts from 0, so 1
    // plays index 1.
    body->TQRankDetailSingleItemPlayClicked(3);
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(2));
    body->songMenuView()->clickItem(1);
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(1));
    body->detailTop()->optionView()->clickOptionalIndex(1);
    // The playing index is 1 at this point, so a click on item 0 that wrongly played something
    // would show as a change to 0.
    body->songMenuView()->clickItem(0); // the intro plays nothing
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(1));
}

void TestSongMenuDetail::playAllWithoutList()
{
    service.setFault("streaming/musiclist/get_detail", ServiceFault::status(500));
    // One song is queued beforehand, so the last check can tell an untouched queue from one that
    // was emptied.
    TQPlayListInstance::sharedInstance()->addSongs({std::make_shared<TQLocalMusicModel>()}, 0, false);
    auto page = open(kBach, false);
    QTRY_COMPARE(service.requests("streaming/musiclist/get_detail").size(), 1);
    page->songView()->detailTop()->playAll();
    QCOMPARE(cwtest::toastTexts(), QStringList{"歌单暂无歌曲"}); // nothing was loaded, and it says so
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
}

void TestSongMenuDetail::favouriteRoundTrip()
{
    auto page = open(kJazz);
    TQSongMenuHeader *header = page->songView()->detailTop();
    // One spy serves all the clicks, because each wait() returns only on a new emission.
    QSignalSpy done(header, &TQSongMenuHeader::followFinished);
    header->collectionAlbum();
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("取消收藏")); // at once
    QVERIFY(cwtest::toastTexts().isEmpty());                              // success is told only when it is one
    QVERIFY(done.wait(5000));
    QCOMPARE(cwtest::toastTexts(), QStringList{"收藏成功"});
    QVERIFY(listFollowed(kJazz));
    QCOMPARE(service.requests("streaming/musiclist/follow").last().content(),
             (QJsonObject{{"musiclistId", kJazz}, {"isFollow", true}}));
    header->collectionAlbum();
    QVERIFY(done.wait(5000));
    QVERIFY(!listFollowed(kJazz));
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("收藏"));
    // A new opening reads the state from the service.
    header->collectionAlbum();
    // The third click leaves the list followed again: on, off, on. The new page must therefore
    // show 取消收藏, which is not the label of a list nobody follows.
    QVERIFY(done.wait(5000));
    auto again = open(kJazz);
    QCOMPARE(again->songView()->detailTop()->tile(1)->stringValue(), QStringLiteral("取消收藏"));
}

// Three ways to fail: a well-formed reply with a refusing code, an HTTP error, and a body that
// cannot be parsed. All must end in the same rollback and the same toast.
void TestSongMenuDetail::favouriteRefused_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::newRow("refusal code") << ServiceFault::code("0");
    QTest::newRow("server error") << ServiceFault::status(500);
    QTest::newRow("not JSON") << ServiceFault::html();
}

void TestSongMenuDetail::favouriteRefused()
{
    QFETCH(ServiceFault, fault);
    auto page = open(kJazz);
    service.setFault("streaming/musiclist/follow", fault);
    TQSongMenuHeader *header = page->songView()->detailTop();
    QSignalSpy done(header, &TQSongMenuHeader::followFinished);
    header->collectionAlbum();
    QVERIFY(done.wait(20000));
    QCOMPARE(done.last().first().toBool(), false);
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("收藏")); // back as it was
    // The model is checked besides the label, since the next click would otherwise start from a
    // state the service never accepted.
    QVERIFY(!header->songMenuDetailModel()->isfollow);
    QCOMPARE(cwtest::toastTexts(), QStringList{"收藏失败"});
}

void TestSongMenuDetail::favouriteLoggedOutOrTooEarly()
{
    auto page = open(kJazz);
    // The page is loaded while logged in, so only the absent login can stop this click.
    logOut();
    TQSongMenuHeader *header = page->songView()->detailTop();
    header->collectionAlbum();
    QCOMPARE(alerts(), QStringList{"请登录"});
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("收藏"));
    // Logged in again, so that in the second half the absent list is the only thing that stops the
    // request.
    logIn();
    service.setFault("streaming/musiclist/get_detail", ServiceFault::delay(1000));
    cwtest::NetworkWatch net;
    auto early = open(kJazz, false);
    early->songView()->detailTop()->collectionAlbum(); // no list yet: nothing to mark
    // Shows that the click really came before the detail reply.
    QCOMPARE(net.delivered("streaming/musiclist/get_detail"), 0);
    QCOMPARE(net.sent("streaming/musiclist/follow"), 0);
}

void TestSongMenuDetail::multiSelect()
{
    auto page = open(kBach);
    TQSongMenuHeader *header = page->songView()->detailTop();
    header->multPress();
    QVERIFY(header->tile(2)->isSelected());
    // The multi-select page is the last entry of the stack, above the detail page it came from.
    const auto &stack = TQInterfaceSkipManager::shared()->upVcs();
    auto batch = std::dynamic_pointer_cast<TQAlbumMultVC>(stack.last());
    QVERIFY(batch);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QVERIFY(header->tile(2)->isSelected()); // it keeps its look
}

void TestSongMenuDetail::closedBeforeReplies()
{
    service.setFault("streaming/musiclist/get_detail", ServiceFault::delay(500));
    cwtest::NetworkWatch net;
    {
        // The page's local owner ends with this block and the stack gives up its share in
        // removeAboverVC(), so the reply, held back by 500 ms, comes in after both have let go.
        auto page = open(kBach, false);
        TQInterfaceSkipManager::shared()->removeAboverVC();
    }
    QCOMPARE(net.delivered("streaming/musiclist/get_detail"), 0);
    QVERIFY(net.waitDelivered("streaming/musiclist/get_detail")); // the late reply finds no page, and nothing breaks
    auto again = open(kBach);
    // One request from each opening: closing the first page does not make the second skip its own.
    QCOMPARE(service.requests("streaming/musiclist/get_detail").size(), 2);
}

CW_TEST_MAIN(TestSongMenuDetail)
#include "tst_songmenudetail.moc"
