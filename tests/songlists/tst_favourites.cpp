// The favourites page against the local service with a logged-in user: its three requests, the
// tabs, the favourite rows (hearts, play, menus) and the grids' clicks.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SongListFixture.h"

#include "album/TQAlbumDetailVC.h"
#include "controls/TQButton.h"
#include "controls/TQOptionalView.h"
#include "controls/TQPageRoutes.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "home/TQCollectionGrid.h"
#include "player/TQPlayListInstance.h"
#include "songlists/TQCollectionAlbumView.h"
#include "songlists/TQCollectionSingCell.h"
#include "songlists/TQCollectionSingleView.h"
#include "songlists/TQCollectionSongMenuView.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQMyCollectionView.h"
#include "songlists/TQSongMenuDetailVC.h"

#include <QMenu>
#include <QSignalSpy>

using namespace songlistfixture;
// Lets a ServiceFault be stored in a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
// All four ids are above 2147483647, so an id squeezed into a signed 32-bit integer anywhere
// between page, request and service would no longer match.
const qint64 kAria = 3000000001;
const qint64 kBlue = 3000000021;
const qint64 kAlbum = 5000000001;
const qint64 kList = 6000000002;

// Builds the record a favourites row takes. albumId stays 0 unless a test needs the row's album,
// as rowPlayAndMenus does with 42.
TQSingelerecommendedMusicModelPtr favourite(qint64 id, const QString &name, const QString &artist, qint64 albumId = 0)
{
    auto m = std::make_shared<TQSingelerecommendedMusicModel>();
    m->musicId = id;
    m->name = name;
    m->artist = artist;
    m->albumId = albumId;
    return m;
}
} // namespace

class TestFavourites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestsAndTabs();
    void tabsStackAndSurviveRevisit();
    void emptyReplyEmptiesOnlyItsTab();
    void heartsOnAndRoundTrip();
    void heartRefusedGoesBack_data();
    void heartRefusedGoesBack();
    void heartLoggedOut();
    void rowPlayAndMenus();
    void playAll();
    void gridClicksOpenPages();

private:
    void follow(qint64 music, qint64 album, qint64 list);
    bool followed(qint64 musicId);
    TQCollectionVC *showPage();
    LocalService service;
};

void TestFavourites::initTestCase()
{
    QVERIFY(startService(service));
    showContentArea();
    installAlertHook();
    // Stands in for the user's own lists: "list 1" to "list 3" with the ids "1" to "3". A row's
    // submenu counts from 0, so its entry 1 is "list 2" with id 2.
    TQPageRoutes::shared().userSongLists = [] {
        QList<TQSongMenuModelPtr> lists;
        for (int i = 1; i <= 3; ++i) {
            auto l = std::make_shared<TQSongMenuModel>();
            l->songMenuName = QStringLiteral("list %1").arg(i);
            l->playlistId = QString::number(i);
            lists << l;
        }
        return lists;
    };
}

// The queue, the service's state and the page are shared by all tests, so each one starts from a
// fresh login, an empty queue both in memory and in the database, and no recorded requests,
// faults, alerts or toasts.
void TestFavourites::init()
{
    logIn();
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    alerts().clear();
    cwtest::clearToasts();
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQPlayListDB::DeleteAllPlayLists();
}

// Runs after a failed test too, so pages left open do not count in the stack sizes that the next
// test compares.
void TestFavourites::cleanup()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

// Makes the test user follow the given items in the service's own state, without a request. A 0
// skips that kind, and ids are appended, so calling it twice gives two favourites. It has to run
// before the page asks for its lists.
void TestFavourites::follow(qint64 music, qint64 album, qint64 list)
{
    service.withContext([=](ServiceContext &ctx) {
        ServiceUser &u = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue);
        if (music)
            u.followedMusic.append(music);
        if (album)
            u.followedAlbums.append(album);
        if (list)
            u.followedMusiclists.append(list);
    });
}

// Reads the service's state and not the row's heart, so a test can tell a change that was stored
// from one that is only drawn. The lambda writes to a local by reference, which relies on
// withContext having run it by the time it returns.
bool TestFavourites::followed(qint64 musicId)
{
    bool on = false;
    service.withContext([&](ServiceContext &ctx) {
        on = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusic.contains(musicId);
    });
    return on;
}

// Showing the page is what sends its three list requests. The page is one shared object that keeps
// its tabs and lists between tests; the returned pointer does not own it.
TQCollectionVC *TestFavourites::showPage()
{
    TQCollectionVC *page = TQCollectionVC::shared().get();
    TQInterfaceSkipManager::shared()->insertAboverMainVC(TQCollectionVC::shared());
    page->view()->resize(1000, 700);
    return page;
}

void TestFavourites::requestsAndTabs()
{
    follow(kAria, kAlbum, kList);
    follow(kBlue, 0, 0);
    TQCollectionVC *page = showPage();
    // Compared without waiting, while the replies are still out; the last check of this test waits
    // for the spinner to go.
    QCOMPARE(TQTool::visibleSpinnerCount(), 1); // the album request alone shows it
    TQMyCollectionView *v = page->myCollectionView();
    QTRY_COMPARE(v->singleView()->singleArray().size(), 2);
    QTRY_COMPARE(v->albumView()->albums().size(), 1);
    QTRY_COMPARE(v->songMenuView()->songMenus().size(), 1);
    const QJsonObject page999{{"categoryId", 0}, {"grade", 0}, {"pageNo", 0}, {"pageSize", 999}};
    // Whole bodies are compared, so an extra or a missing key fails as well as a wrong value. The
    // song list request carries no categoryId and no grade.
    QCOMPARE(service.requests("streaming/album/find_follow").last().content(), page999);
    QCOMPARE(service.requests("streaming/music/find_follow").last().content(), page999);
    QCOMPARE(service.requests("streaming/musiclist/find_follow").last().content(),
             (QJsonObject{{"pageNo", 0}, {"pageSize", 999}}));
    QCOMPARE(v->albumView()->albumView()->itemCount(), 1);
    QCOMPARE(v->songMenuView()->musicSheet()->itemCount(), 1);
    QCOMPARE(v->songMenuView()->songMenus().first()->musiclistId, kList);
    QCOMPARE(v->singleView()->singleView()->numberOfRows(), 2);
    // Rows count from 0 and the shown numbers from 1, so row 1 reads "02".
    auto *row = qobject_cast<TQCollectionSingCell *>(v->singleView()->singleView()->viewAtRow(1));
    QVERIFY(row);
    QCOMPARE(row->sortNum()->stringValue(), QStringLiteral("02"));
    QTRY_COMPARE(TQTool::visibleSpinnerCount(), 0);
}

// Tab 0 is albums, 1 is song lists and 2 is single tracks. The first check needs the shared page
// to be still on its first tab, so a test that leaves another tab in front has to run after this
// one, as gridClicksOpenPages does.
void TestFavourites::tabsStackAndSurviveRevisit()
{
    TQCollectionVC *page = showPage();
    TQMyCollectionView *v = page->myCollectionView();
    QCOMPARE(v->frontView(), static_cast<QWidget *>(v->albumView())); // "专辑" first
    v->optionView()->clickOptionalIndex(2);
    QCOMPARE(v->frontView(), static_cast<QWidget *>(v->singleView()));
    v->optionView()->clickOptionalIndex(0);
    QCOMPARE(v->frontView(), static_cast<QWidget *>(v->albumView()));
    v->optionView()->clickOptionalIndex(1);
    // The first showing's request has to be counted before the page is left, so that the 2
    // expected below can only come from the second showing.
    QTRY_COMPARE(service.requests("streaming/musiclist/find_follow").size(), 1);
    // Away and back: the same tab in front, the lists asked for again.
    TQInterfaceSkipManager::shared()->insertAboverMainVC(std::make_shared<NSViewController>());
    showPage();
    QCOMPARE(v->frontView(), static_cast<QWidget *>(v->songMenuView()));
    QTRY_COMPARE(service.requests("streaming/musiclist/find_follow").size(), 2);
    QCOMPARE(service.requests("streaming/album/find_follow").size(), 2);
    QCOMPARE(service.requests("streaming/music/find_follow").size(), 2);
}

void TestFavourites::emptyReplyEmptiesOnlyItsTab()
{
    follow(kAria, kAlbum, kList);
    TQCollectionVC *page = showPage();
    TQMyCollectionView *v = page->myCollectionView();
    QTRY_COMPARE(v->singleView()->singleArray().size(), 1);
    QTRY_COMPARE(v->songMenuView()->songMenus().size(), 1);
    QTRY_COMPARE(v->albumView()->albums().size(), 1);
    // Only the followed tracks go; the album and the song list stay followed, so their tabs have
    // to keep one entry each.
    service.withContext(
        [](ServiceContext &ctx) { ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusic.clear(); });
    // Made after the first lists have come in, so it counts the replies to the setData() call
    // below.
    QSignalSpy arrived(page, &TQCollectionVC::listArrived);
    page->setData();
    // One signal for each of the three requests. Without this wait the checks for one album and
    // one song list would pass on the old contents, before the new replies had been handled.
    QTRY_COMPARE(arrived.size(), 3);
    QCOMPARE(v->singleView()->singleArray().size(), 0);
    QCOMPARE(v->singleView()->singleView()->numberOfRows(), 0);
    QCOMPARE(v->songMenuView()->songMenus().size(), 1);
    QCOMPARE(v->albumView()->albums().size(), 1);
}

void TestFavourites::heartsOnAndRoundTrip()
{
    follow(kAria, 0, 0);
    TQCollectionSingCell row;
    row.setSingleModel(favourite(kAria, "Aria", "Lin"));
    QVERIFY(row.likeBtn()->selected()); // a favourite shows its heart on
    QSignalSpy done(&row, &TQTrackRowItem::likeFinished);
    row.likeClick();
    // Checked before the reply is awaited: the heart changes with the click itself, and the
    // service's state follows.
    QVERIFY(!row.likeBtn()->selected());
    QVERIFY(done.wait(5000));
    QVERIFY(!followed(kAria));
    QCOMPARE(service.requests("streaming/music/follow").last().content(),
             (QJsonObject{{"musicId", kAria}, {"isFollow", false}}));
    row.likeClick();
    QVERIFY(done.wait(5000));
    QVERIFY(followed(kAria));
    QVERIFY(row.likeBtn()->selected());
    // A reused row shows the heart of what it is given now.
    row.likeClick();
    QVERIFY(done.wait(5000));
    // The heart is left off on purpose, so that the next model has to turn it on by itself.
    QVERIFY(!row.likeBtn()->selected());
    row.setSingleModel(favourite(kBlue, "Blue", "Harbour"));
    QVERIFY(row.likeBtn()->selected());
    auto played = std::make_shared<TQLocalMusicModel>();
    played->musicId = kBlue;
    // A row holds either a favourite or a played track. Giving it the second drops the first, and
    // the heart goes off even though the id is the same as before.
    row.setLocalMusicModel(played);
    QVERIFY(!row.likeBtn()->selected());
    QVERIFY(!row.singleModel());
}

// Three ways for the request to fail: an answer with a refusing code, an HTTP error status, and no
// complete answer because the connection is cut.
void TestFavourites::heartRefusedGoesBack_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::newRow("refusal code") << ServiceFault::code("0");
    QTest::newRow("server error") << ServiceFault::status(500);
    QTest::newRow("connection dropped") << ServiceFault::dropConnection();
}

void TestFavourites::heartRefusedGoesBack()
{
    QFETCH(ServiceFault, fault);
    follow(kAria, 0, 0);
    service.setFault("streaming/music/follow", fault);
    TQCollectionSingCell row;
    row.setSingleModel(favourite(kAria, "Aria", "Lin"));
    QSignalSpy done(&row, &TQTrackRowItem::likeFinished);
    // The click switches the heart off at once, as heartsOnAndRoundTrip shows, so finding it on at
    // the end means that the failure switched it back.
    row.likeClick();
    QVERIFY(done.wait(20000));
    // The signal's first argument tells whether the change was accepted.
    QCOMPARE(done.last().first().toBool(), false);
    QVERIFY(row.likeBtn()->selected()); // the row shows what the service said: no change
}

void TestFavourites::heartLoggedOut()
{
    // Undoes the login from init(), which logs in again before the next test.
    logOut();
    TQCollectionSingCell row;
    row.setSingleModel(favourite(kAria, "Aria", "Lin"));
    // Made before the click, so that a request sent by the click would be counted.
    cwtest::NetworkWatch net;
    row.likeClick();
    QCOMPARE(alerts(), QStringList{"请登录"});
    QVERIFY(row.likeBtn()->selected()); // unchanged: nothing was sent
    QCOMPARE(net.sent("streaming/music/follow"), 0);
}

void TestFavourites::rowPlayAndMenus()
{
    TQCollectionSingCell row;
    row.setSingleModel(favourite(7, "Song A", "X", 42));
    row.setIndex(0);
    QCOMPARE(row.sortNum()->stringValue(), QStringLiteral("01"));
    row.setIndex(99);
    // The number is the index plus one, padded to two digits but not cut to two: 0 gives "01" and
    // 99 gives "100".
    QCOMPARE(row.sortNum()->stringValue(), QStringLiteral("100"));
    row.playClicked();
    // A streamed track is queued by its id with an empty url; title and artist are copied over
    // from the favourite's name and artist.
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(queue.size(), 1);
    QCOMPARE(queue.first()->musicId, 7LL);
    QCOMPARE(queue.first()->title, QStringLiteral("Song A"));
    QCOMPARE(queue.first()->artist, QStringLiteral("X"));
    QVERIFY(queue.first()->url.isEmpty());

    // The submenu is filled from the userSongLists route set in initTestCase, in the order the
    // route returns.
    row.buildMenus();
    QStringList names;
    for (QAction *a : row.songMenuNames()->actions())
        names << a->text();
    QCOMPARE(names, (QStringList{"list 1", "list 2", "list 3"}));
    row.subMenuOperation(1);
    QTRY_COMPARE(service.requests("streaming/play/saveUserPlaylist").size(), 1);
    // The track ids travel as one string, here "7". The playlist id is read through a variant, so
    // the check holds whether it was sent as text or as a number.
    const QJsonObject saved = service.requests("streaming/play/saveUserPlaylist").first().content();
    QCOMPARE(saved.value("name").toString(), QStringLiteral("list 2"));
    QCOMPARE(saved.value("musicIds").toString(), QStringLiteral("7"));
    QCOMPARE(saved.value("playlistId").toVariant().toLongLong(), 2LL);

    // Entry 1 adds the track to the queue. playClicked() has already put id 7 there, so the row
    // shows a toast and the queue keeps its single entry.
    row.menuOperation(1); // already queued
    QCOMPARE(cwtest::toastTexts(), QStringList{"歌曲已经存在"});
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);

    QList<qint64> albums;
    // Replaces the album page with a plain controller and notes the id asked for. The lambda
    // refers to the local list, so the route is reset at the end, before that list goes out of
    // scope.
    TQPageRoutes::shared().albumPage = [&albums](qint64 id) {
        albums << id;
        return std::make_shared<NSViewController>();
    };
    // Entry 3 opens the track's album: 42, the albumId given to favourite() above.
    row.menuOperation(3);
    QCOMPARE(albums, QList<qint64>{42});
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 1);
    TQPageRoutes::shared().albumPage = nullptr;
}

void TestFavourites::playAll()
{
    TQCollectionSingleView tab;
    tab.resize(900, 600);
    tab.setSingleArray({favourite(1, "A", "X"), favourite(2, "B", "Y"), favourite(3, "C", "Z")});
    QCOMPARE(tab.singleView()->numberOfRows(), 3);
    auto *third = qobject_cast<TQCollectionSingCell *>(tab.singleView()->viewAtRow(2));
    QCOMPARE(third->sortNum()->stringValue(), QStringLiteral("03"));
    // The whole list goes into the queue in row order, with index 0 as the playing track.
    tab.playAll();
    QCOMPARE(queueTitles(), (QStringList{"A", "B", "C"}));
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().at(2)->artist, QStringLiteral("Z"));
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(0));
    // A new array replaces the rows and is not added to them: three rows become one.
    tab.setSingleArray({favourite(9, "Only", "W")});
    QCOMPARE(tab.singleView()->numberOfRows(), 1);
    tab.setSingleArray({});
    tab.playAll(); // nothing to play: the queue stays
    QCOMPARE(queueTitles(), (QStringList{"A", "B", "C"}));
}

void TestFavourites::gridClicksOpenPages()
{
    follow(0, kAlbum, kList);
    TQCollectionVC *page = showPage();
    TQMyCollectionView *v = page->myCollectionView();
    QTRY_COMPARE(v->albumView()->albums().size(), 1);
    QTRY_COMPARE(v->songMenuView()->songMenus().size(), 1);
    v->optionView()->clickOptionalIndex(1);
    v->songMenuView()->musicSheet()->selectItem(0);
    // Looked at again after pages have been closed and opened, so it has to refer to the live
    // stack and not to a copy.
    const auto &stack = TQInterfaceSkipManager::shared()->upVcs();
    QCOMPARE(stack.size(), 1);
    QVERIFY(std::dynamic_pointer_cast<TQSongMenuDetailVC>(stack.last()));
    QTRY_COMPARE(service.requests("streaming/musiclist/get_detail").size(), 1);
    QCOMPARE(service.requests("streaming/musiclist/get_detail")
                 .first()
                 .content()
                 .value("musiclistId")
                 .toVariant()
                 .toLongLong(),
             kList);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QCOMPARE(v->frontView(), static_cast<QWidget *>(v->songMenuView())); // the tab is still in front
    // The tile can be clicked again on the way back.
    v->songMenuView()->musicSheet()->selectItem(0);
    QCOMPARE(stack.size(), 1);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    v->albumView()->albumView()->selectItem(0);
    // With the detail page closed, the album tile's page is the last one on the stack.
    QVERIFY(std::dynamic_pointer_cast<TQAlbumDetailVC>(stack.last()));
}

CW_TEST_MAIN(TestFavourites)
#include "tst_favourites.moc"
