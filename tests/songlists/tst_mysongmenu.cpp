// One of the user's own song lists against the local service: its rows and header, playing from
// a row or all of it, the empty state, a failed request, and tracks added from a row's menu.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SongListFixture.h"

#include "catalogue/TQRankDetailSingleItem.h"
#include "controls/TQPageRoutes.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "player/TQPlayListInstance.h"
#include "songlists/TQCollectionSingCell.h"
#include "songlists/TQHeaderListView.h"
#include "songlists/TQMySongMenuVC.h"

#include <QSignalSpy>

using namespace songlistfixture;
Q_DECLARE_METATYPE(ServiceFault)

namespace {
// Above the 32-bit range, so the id has to stay 64 bits wide from the model to the request.
const qint64 kListId = 7100000001;
} // namespace

class TestMySongMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void rowsHeaderAndPlay();
    void emptyListShowsWayHome();
    void failedRequest_data();
    void failedRequest();
    void addedFromARowShowsOnReopen();

private:
    void ownList(const QList<qint64> &musicIds);
    TQSongMenuModelPtr listModel();
    std::shared_ptr<TQMySongMenuVC> openPage(bool waitForReply = true);
    LocalService service;
    // Counts the calls of the discoverPage route, which stands in for the way home; init() sets it
    // back to 0.
    int discoverShown = 0;
};

void TestMySongMenu::initTestCase()
{
    QVERIFY(startService(service));
    showContentArea();
    installAlertHook();
    TQPageRoutes::shared().discoverPage = [this] { ++discoverShown; };
}

void TestMySongMenu::init()
{
    logIn();
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    cwtest::clearToasts();
    discoverShown = 0;
    TQPlayListInstance::sharedInstance()->removeAllSongs();
}

// Replaces all of the user's lists with this single one, so an earlier call leaves nothing behind.
// An empty musicIds gives a list that exists but has no tracks.
void TestMySongMenu::ownList(const QList<qint64> &musicIds)
{
    service.withContext([&](ServiceContext &ctx) {
        ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).playlists = {
            OwnPlaylist{kListId, "我的歌单", musicIds}};
    });
}

TQSongMenuModelPtr TestMySongMenu::listModel()
{
    auto m = std::make_shared<TQSongMenuModel>();
    m->songMenuName = QStringLiteral("我的歌单");
    // The id is taken in the form in which the service itself hands it out, so the page asks with
    // the same kind of value it would have received.
    service.withContext([&](ServiceContext &ctx) { m->playlistId = ctx.state.playlistIdValue(kListId).toVariant(); });
    m->iconUrl = QStringLiteral("http://127.0.0.1/img/own.jpg");
    return m;
}

// Opens a new page on the user's list. The spy is connected before the page is inserted, since
// inserting it leads to the request. The result of the wait is not checked here: if no reply comes
// within 5 seconds, the caller's own checks fail. failedRequest passes false and watches the
// network instead.
std::shared_ptr<TQMySongMenuVC> TestMySongMenu::openPage(bool waitForReply)
{
    auto page = std::make_shared<TQMySongMenuVC>();
    QSignalSpy arrived(page.get(), &TQMySongMenuVC::listArrived);
    page->setSongMenuModel(listModel());
    TQInterfaceSkipManager::shared()->insertAboverMainVC(page);
    page->view()->resize(1000, 700);
    if (waitForReply)
        arrived.wait(5000);
    return page;
}

void TestMySongMenu::rowsHeaderAndPlay()
{
    ownList({3000000001, 3000000002, 3000000003});
    auto page = openPage();
    QCOMPARE(service.requests("streaming/play/findUserPlaylistDetail").size(), 1);
    QCOMPARE(page->mySongMenus().size(), 3);
    QVERIFY(page->noneSong()->isHidden());
    QCOMPARE(page->albumDetailView()->itemCount(), 3);
    auto *second = qobject_cast<TQRankDetailSingleItem *>(page->albumDetailView()->itemAt(1));
    QVERIFY(second);
    // The header made before the reply shows the list.
    QCOMPARE(page->detailTop()->albumName()->stringValue(), QStringLiteral("我的歌单"));
    // The row number counts from 1, so 2 means the second track, at queue index 1. Playing one row
    // queues the whole list, which is why the size is 3.
    page->TQRankDetailSingleItemPlayClicked(2);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 3);
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(1));
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().at(1)->musicId, 3000000002LL);
    QVERIFY(TQPlayListInstance::sharedInstance()->songsArr().at(1)->url.isEmpty());
    // Play all starts again from the top: the current index goes from 1 back to 0.
    page->detailTop()->playAll();
    QCOMPARE(cwtest::toastTexts(), QStringList{"已经载入播放列表"});
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(0));
}

void TestMySongMenu::emptyListShowsWayHome()
{
    ownList({});
    auto page = openPage();
    // The notice for an empty list is shown only after a good reply without tracks; failedRequest
    // checks that it stays hidden after a failure.
    QVERIFY(!page->noneSong()->isHidden());
    QCOMPARE(page->albumDetailView()->itemCount(), 0);
    page->goHome();
    QCOMPARE(discoverShown, 1);
}

// One failure is seen in the HTTP status, the other only when the body is parsed.
void TestMySongMenu::failedRequest_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::newRow("server error") << ServiceFault::status(500);
    QTest::newRow("not JSON") << ServiceFault::html();
}

void TestMySongMenu::failedRequest()
{
    QFETCH(ServiceFault, fault);
    ownList({3000000001});
    service.setFault("streaming/play/findUserPlaylistDetail", fault);
    // One blank track is queued beforehand, so that the size of 1 at the end proves that play all
    // neither emptied nor replaced the queue.
    TQPlayListInstance::sharedInstance()->addSongs({std::make_shared<TQLocalMusicModel>()}, 0, false);
    cwtest::NetworkWatch net;
    auto page = openPage(false);
    // Waits until the failed answer has reached the app; checking earlier would only show the page
    // as it was before any reply.
    QVERIFY(net.waitDelivered("streaming/play/findUserPlaylistDetail"));
    QCOMPARE(service.requests("streaming/play/findUserPlaylistDetail").size(), 1);
    QVERIFY(page->noneSong()->isHidden());
    QCOMPARE(page->albumDetailView()->itemCount(), 0);
    page->detailTop()->playAll();
    QCOMPARE(cwtest::toastTexts(), QStringList{"歌单暂无歌曲"}); // nothing was loaded, and it says so
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
}

void TestMySongMenu::addedFromARowShowsOnReopen()
{
    ownList({3000000001});
    // The row's submenu now offers the very list the page opens, so entry 0 saves into kListId.
    TQPageRoutes::shared().userSongLists = [this] { return QList<TQSongMenuModelPtr>{listModel()}; };
    auto favourite = std::make_shared<TQSingelerecommendedMusicModel>();
    favourite->musicId = 3000000021;
    favourite->name = QStringLiteral("Blue");
    TQCollectionSingCell row;
    row.setSingleModel(favourite);
    row.buildMenus();
    row.subMenuOperation(0);
    // The save has to reach the service before the page asks for the list, or the reply could
    // still hold one track.
    QTRY_COMPARE(service.requests("streaming/play/saveUserPlaylist").size(), 1);
    auto page = openPage();
    QCOMPARE(page->mySongMenus().size(), 2);
    // The added track comes after the one the list had.
    QCOMPARE(page->mySongMenus().last()->musicId.value_or(0), 3000000021LL);
}

CW_TEST_MAIN(TestMySongMenu)
#include "tst_mysongmenu.moc"
