// The album page against the local service: disc and track records, the wide layout, tabs and
// their items, play all, a disc click, the favourite round trip, comments shown as they come,
// and replies for a page already closed.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "Toasts.h"
#include "helper_AlbumFixture.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumDetailIntroItem.h"
#include "album/TQAlbumDetailSIngleItem.h"
#include "album/TQAlbumDetailTop.h"
#include "album/TQAlbumDetailVC.h"
#include "album/TQAlbumInfoCell.h"
#include "album/TQAlbumMultVC.h"
#include "album/TQAlbumPostCommentItem.h"
#include "album/TQDiscHeaderView.h"
#include "album/TQDiscItem.h"
#include "album/TQSuspendView.h"
#include "controls/TQBitRateView.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "home/TQTrackRowItem.h"
#include "net/HTTPWorker.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQProgressHUD.h"
#include "player/TQPlayListInstance.h"

#include <QLabel>
#include <QSignalSpy>
#include <QThreadPool>

using namespace albumfixture;
// Needed for the fault columns of the two favourite tables.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
const qint64 kGoldberg = 5000000001; // two discs: 2 and 1 tracks, two comments
const qint64 kStar = 5000000002;     // one disc of 2 tracks, no comments
} // namespace

// Most tests open a page through openPage(), which waits for the album, and then compare what the
// page shows with the page's own album record. The tests about late or early replies build the
// page themselves, as they need the time before the load ends. Window, play queue, overlays and
// request log are shared state, reset around each test by init() and cleanup().
class TestAlbumPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void discAndTrackRecords();
    void discHeaderLines_data();
    void discHeaderLines();
    void trackNumbers_data();
    void trackNumbers();
    void rowMenuQueuesTheTrack();
    void wideLayout_data();
    void wideLayout();
    void tabsAndTheirItems();
    void coverComesFromTheService();
    void infoRows_data();
    void infoRows();
    void commentsShownWhenTheyArrive();
    void playAllOnlyWhenLoaded();
    void discClickPlaysThatDisc();
    void favouriteRoundTrip_data();
    void favouriteRoundTrip();
    void trackHeartRoundTrip_data();
    void trackHeartRoundTrip();
    void qualityTexts();
    void multiSelectHandsTheAlbumsRecords();
    void repliesForAClosedPageAreDropped();

private:
    // A page pushed at this window width, its album loaded.
    std::shared_ptr<TQAlbumDetailVC> openPage(qint64 albumId, int windowWidth = 1192);

    LocalService service;
    // Stands in for the main window whose width decides the layout. Opening another page replaces
    // it.
    std::unique_ptr<QWidget> window;
};

void TestAlbumPage::initTestCase()
{
    QVERIFY(startService(service));
}

void TestAlbumPage::init()
{
    logIn(QStringLiteral("u-album"));
    service.resetState();
    // A page of the last test may still have a request on its way (its comments, asked for as
    // its album came): the service logs it when it lands, which must not be in this test's log.
    QTRY_COMPARE_WITH_TIMEOUT(HTTPWorker::shared()->inFlight(), 0, 20000);
    // Must come after the wait above, or a late request would still land in the emptied log.
    service.clearRequests();
    service.clearFaults();
    // The queue is shared and the play lists are in the database, so both outlive a test. Several
    // tests compare the exact queue size.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQPlayListDB::DeleteAllPlayLists();
}

void TestAlbumPage::cleanup()
{
    // Runs after a failed test too, so a page pushed on top does not stay there for the next one.
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

// Returns null when the album fails to load or takes over five seconds. QVERIFY cannot be used
// here, as it returns without a value, so the callers check the result.
std::shared_ptr<TQAlbumDetailVC> TestAlbumPage::openPage(qint64 albumId, int windowWidth)
{
    // The window comes first because the page's layout goes by its width.
    window = mainWindowOfWidth(windowWidth);
    auto page = std::make_shared<TQAlbumDetailVC>();
    // Connected before setAlbumId(), which starts the load, so the signal cannot be missed.
    QSignalSpy loaded(page.get(), &TQAlbumDetailVC::albumLoaded);
    page->setAlbumId(albumId);
    page->view()->resize(windowWidth - 240, 700);
    if (!loaded.wait(5000) || !loaded.first().first().toBool())
        return nullptr;
    return page;
}

void TestAlbumPage::discAndTrackRecords()
{
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    QCOMPARE(page->numberOfItems(), 2);
    // A disc is 49 per track plus 100: 2 * 49 + 100 = 198 for the first, 149 for the second.
    QCOMPARE(page->sizeForItem(0), QSize(953, 2 * 49 + 100));
    QCOMPARE(page->sizeForItem(1), QSize(953, 1 * 49 + 100));
    auto *second = qobject_cast<TQDiscItem *>(page->itemAt(1));
    QVERIFY(second);
    // Every disc is labelled by its place in the album.
    QCOMPARE(qobject_cast<TQDiscItem *>(page->itemAt(0))->header()->disc()->stringValue(), QStringLiteral("DISC 1"));
    QCOMPARE(second->header()->disc()->stringValue(), QStringLiteral("DISC 2"));
    QCOMPARE(second->header()->albums()->stringValue(), QStringLiteral("作品集：CD 2"));
    const auto records = second->trackRecords();
    QCOMPARE(records.size(), 1);
    const auto track = page->albumModel()->cdList.at(1)->musiclist.at(0);
    QCOMPARE(records.first()->title, track->musicName);
    QCOMPARE(records.first()->artist, track->artist);
    QCOMPARE(records.first()->musicId, track->musicId);
    // The queue record has neither an address nor an album id. The musicId is what ties it to its
    // track.
    QVERIFY(records.first()->url.isEmpty());
    QCOMPARE(records.first()->albumId, qint64(0));
    QCOMPARE(second->rowAt(0)->name()->stringValue(), track->musicName);
}

void TestAlbumPage::discHeaderLines_data()
{
    QTest::addColumn<QJsonObject>("disc");
    QTest::addColumn<QString>("composer");
    QTest::addColumn<QString>("work");
    const QJsonObject withComposer{{"musicName", "a"}, {"composer", "Bach"}};
    const QJsonObject without{{"musicName", "b"}};
    QTest::newRow("first track's composer")
        << QJsonObject{{"workName", "W"}, {"musiclist", QJsonArray{withComposer, without}}} << "作曲家：Bach"
        << "作品集：W";
    // Only the first track is asked for its composer. A later track that has one does not fill the
    // gap.
    QTest::newRow("first has none, later has")
        << QJsonObject{{"musiclist", QJsonArray{without, withComposer}}} << "作曲家：未知"
        << "作品集：未知";
    QTest::newRow("no tracks") << QJsonObject{{"musiclist", QJsonArray{}}} << "作曲家：未知"
                               << "作品集：未知";
}

void TestAlbumPage::discHeaderLines()
{
    QFETCH(QJsonObject, disc);
    QFETCH(QString, composer);
    QFETCH(QString, work);
    const auto model = ModelMapping::modelWithJSON<TQCDListModel>(disc);
    QVERIFY(model);
    TQDiscItem item;
    // The place counts from 0 and the label from 1, so place 2 reads "DISC 3".
    item.setDiscModel(model, 2);
    QCOMPARE(item.header()->artist()->stringValue(), composer);
    QCOMPARE(item.header()->albums()->stringValue(), work);
    QCOMPARE(item.header()->disc()->stringValue(), QStringLiteral("DISC 3"));
    // The height must hold for a disc without tracks as well: 0 * 49 + 100 = 100.
    QCOMPARE(TQDiscItem::itemSize(model).height(), int(model->musiclist.size()) * 49 + 100);
}

void TestAlbumPage::trackNumbers_data()
{
    QTest::addColumn<qint64>("trackNo");
    QTest::addColumn<QString>("shown");
    // Numbers are filled up to two digits, and longer ones are not cut.
    QTest::newRow("3") << qint64(3) << "03";
    QTest::newRow("12") << qint64(12) << "12";
    QTest::newRow("123") << qint64(123) << "123";
}

void TestAlbumPage::trackNumbers()
{
    QFETCH(qint64, trackNo);
    QFETCH(QString, shown);
    auto track = std::make_shared<TQMusicListModel>();
    track->trackNo = trackNo;
    TQAlbumDetailSIngleItem row;
    row.setMusicListModel(track);
    QCOMPARE(row.rank()->stringValue(), shown);
}

void TestAlbumPage::rowMenuQueuesTheTrack()
{
    auto track = std::make_shared<TQMusicListModel>();
    // Past the signed 32-bit limit of 2147483647, so the id survives only in a 64-bit field.
    track->musicId = 3000000001;
    track->musicName = QStringLiteral("Aria");
    track->artist = QStringLiteral("Lin Qiao");
    TQAlbumDetailSIngleItem row;
    row.setMusicListModel(track);
    QSignalSpy told(&row, &TQAlbumDetailSIngleItem::messageShown);
    // Operation 1 adds the track to the queue, operation 0 makes it play next.
    row.menuOperation(1);
    row.menuOperation(1); // already queued: the queue says so, nothing is added
    // Only the press that added something is told through the row's signal.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().first().toString(), QStringLiteral("添加成功"));
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(queue.size(), 1);
    QCOMPARE(queue.first()->title, QStringLiteral("Aria"));
    QVERIFY(queue.first()->url.isEmpty());
    row.menuOperation(0); // play next of a queued track changes nothing
    QCOMPARE(queue.size(), 1);
}

void TestAlbumPage::wideLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("1799") << 1799 << false;
    // The wide layout belongs to this one width and is not a lower bound: one unit less or more
    // gives the normal layout.
    QTest::newRow("1800") << 1800 << true;
    QTest::newRow("1801") << 1801 << false;
}

void TestAlbumPage::wideLayout()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    // Opened in the normal width first, so the test covers a page that has to change and not one
    // built wide.
    auto page = openPage(kGoldberg, 1192);
    QVERIFY(page);
    QVERIFY(page->sizeForItem(0).width() == 953);
    // The window changes size, and the page follows on the notification.
    window->resize(width, 800);
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    QCOMPARE(TQAlbumDetailVC::isWide(), wide);
    QCOMPARE(page->itemAt(0)->width(), wide ? 1560 : 953);
    // The rows inside the disc must follow as well, not just the disc.
    QCOMPARE(qobject_cast<TQDiscItem *>(page->itemAt(0))->rowAt(0)->width(), wide ? 1560 : 953);
    const QList<std::pair<qint64, QSize>> tabs{{TQAlbumDetailVC::Intro, QSize(wide ? 1495 : 888, 300)},
                                               {TQAlbumDetailVC::Information, QSize(wide ? 1495 : 953, 26)},
                                               {TQAlbumDetailVC::Comments, QSize(wide ? 1495 : 888, 160)}};
    for (const auto &[tab, size] : tabs) {
        page->tabbarSwitch(tab);
        // sizeForItem() is what the page reckons and itemAt() what was laid out. Checking both
        // catches an item left at its old size.
        QCOMPARE(page->sizeForItem(0), size);
        QCOMPARE(page->itemAt(0)->size(), size);
    }
}

void TestAlbumPage::coverComesFromTheService()
{
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    // The cover is a request of its own and may come after the album has loaded, so it is waited
    // for.
    QTRY_VERIFY(!page->detailTop()->albumImage()->pixmap().isNull());
}

void TestAlbumPage::tabsAndTheirItems()
{
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    // Goes through the option strip as a click would, while the switches below call the page
    // directly.
    page->detailTop()->optionView()->clickOptionalIndex(1);
    QCOMPARE(page->switchIndex(), qint64(1));
    QCOMPARE(page->numberOfItems(), 1);
    auto *intro = qobject_cast<TQAlbumDetailIntroItem *>(page->itemAt(0));
    QVERIFY(intro);
    QCOMPARE(intro->introString(), page->albumModel()->desc);
    // A child is never visible while its page is not shown, so visibility is asked of the item
    // only when the page itself is visible.
    QVERIFY(intro->isVisible() || !page->view()->isVisible());
    page->tabbarSwitch(TQAlbumDetailVC::Information);
    // One empty item on top and then the five rows 1 to 5. Index 2 is the release date.
    QCOMPARE(page->numberOfItems(), 6);
    QVERIFY(qobject_cast<TQEmptyInfoItem *>(page->itemAt(0)));
    QCOMPARE(qobject_cast<TQAlbumInfoCell *>(page->itemAt(2))->rightInfo()->stringValue(),
             QStringLiteral("2024-03-01"));
    page->tabbarSwitch(TQAlbumDetailVC::Tracks);
    QCOMPARE(page->numberOfItems(), 2);
    // The floating header has the album and stays hidden.
    QCOMPARE(page->suspendView()->albumModel(), page->albumModel());
    QVERIFY(page->suspendView()->isHidden());
}

void TestAlbumPage::infoRows_data()
{
    QTest::addColumn<QJsonObject>("album");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    const QJsonObject full{{"name", "N"}, {"releaseTime", "2020"}, {"composer", ""}, {"player", "P"}};
    QTest::newRow("name") << full << qint64(1) << "专辑:"
                          << "N";
    QTest::newRow("release") << full << qint64(2) << "发行时间:"
                             << "2020";
    // An empty value is shown as it is, while a missing one, as the conductor below, reads "未知".
    QTest::newRow("empty composer stays empty") << full << qint64(3) << "作曲者:"
                                                << "";
    QTest::newRow("player") << full << qint64(4) << "演奏者:"
                            << "P";
    QTest::newRow("missing conductor") << full << qint64(5) << "指挥者:"
                                       << "未知";
    // Rows exist for 1 to 5. An index on either side gives two blank texts.
    QTest::newRow("index 0") << full << qint64(0) << ""
                             << "";
    QTest::newRow("index 6") << full << qint64(6) << ""
                             << "";
}

void TestAlbumPage::infoRows()
{
    QFETCH(QJsonObject, album);
    QFETCH(qint64, index);
    QFETCH(QString, left);
    QFETCH(QString, right);
    TQAlbumInfoCell cell;
    cell.setAlbumDetailModel(ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(album));
    cell.setIndex(index);
    QCOMPARE(cell.leftInfo()->stringValue(), left);
    QCOMPARE(cell.rightInfo()->stringValue(), right);
    // Before the album has come every row reads "未知".
    TQAlbumInfoCell early;
    // Row 3 is the composer. With an album whose composer is empty it would be blank, so "未知" here
    // comes from the missing album.
    early.setIndex(3);
    QCOMPARE(early.rightInfo()->stringValue(), QStringLiteral("未知"));
}

void TestAlbumPage::commentsShownWhenTheyArrive()
{
    window = mainWindowOfWidth(1192);
    // Built by hand, because openPage() waits for the album and the comments could arrive before
    // the tab is chosen.
    auto page = std::make_shared<TQAlbumDetailVC>();
    QSignalSpy comments(page.get(), &TQAlbumDetailVC::commentsLoaded);
    page->setAlbumId(QVariant(QString::number(kGoldberg))); // an id as text, as banners give it
    page->view()->resize(952, 700);
    page->tabbarSwitch(TQAlbumDetailVC::Comments);
    QCOMPARE(page->numberOfItems(), 1); // the composer alone
    QVERIFY(comments.wait(5000));
    // No tab switch: the comments are there at once.
    QCOMPARE(page->numberOfItems(), 3);
    QCOMPARE(page->commentFrameModels().size(), 2);
    // The comments must be in a part of the page that is showing, not just be counted.
    QCOMPARE(page->itemAt(1)->parentWidget()->isHidden(), false);
    // The first comment starts right below the composer, which is 160 high.
    QCOMPARE(page->itemAt(1)->geometry().top(), 160);
    QCOMPARE(page->commentList()->composer()->albumId(), QString::number(kGoldberg));
    const auto sent = service.requests("streaming/comment/find_by_album");
    // Choosing the tab does not ask again. The one request made for the album serves it.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().content().value("albumId").toString(), QString::number(kGoldberg));
}

void TestAlbumPage::playAllOnlyWhenLoaded()
{
    // What the toast says after the header's play-all button.
    using cwtest::toastTexts;
    TQAlbumDetailVC early;
    // Without an album there is nothing to queue, and playAll() says so by returning false.
    QVERIFY(!early.playAll());
    early.view(); // the header exists once the page is shown
    QVERIFY(early.detailTop());
    early.detailTop()->tapButton(0);
    // The toast does not wait for the album; the queue does.
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("已经载入播放列表")));
    QVERIFY(TQPlayListInstance::sharedInstance()->songsArr().isEmpty());
    // The same text is awaited again below. A toast left from the first press would satisfy that
    // check at once.
    cwtest::clearToasts();
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    page->detailTop()->tapButton(0);
    QTRY_VERIFY(toastTexts().contains(QStringLiteral("已经载入播放列表")));
    QVERIFY(page->playAll());
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    // The button and the direct call came one after the other, yet the queue holds 2 + 1 = 3
    // tracks and not six.
    QCOMPARE(queue.size(), 3);
    QCOMPARE(queue.at(0)->title, page->albumModel()->cdList.at(0)->musiclist.at(0)->musicName);
    // The discs are joined in album order, so the third entry is the first track of disc 2.
    QCOMPARE(queue.at(2)->title, page->albumModel()->cdList.at(1)->musiclist.at(0)->musicName);
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(0));
}

void TestAlbumPage::discClickPlaysThatDisc()
{
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    auto *first = qobject_cast<TQDiscItem *>(page->itemAt(0));
    // A click on the second row and the row's play button give the same queue.
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            QTest::mouseClick(first->rowAt(1), Qt::LeftButton, {}, QPoint(300, 20));
        else
            first->rowAt(1)->playClicked();
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        // Just the two tracks of this disc: the one on disc 2 stays out, and the second pass adds
        // nothing to the first.
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue.at(1)->musicId, page->albumModel()->cdList.at(0)->musiclist.at(1)->musicId);
        // Playback starts at the row that was chosen and not at the top of the disc.
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(1));
    }
}

void TestAlbumPage::favouriteRoundTrip_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<bool>("accepted");
    // A default fault leaves the service answering as usual.
    QTest::newRow("taken") << ServiceFault() << true;
    QTest::newRow("refused") << ServiceFault::code("0") << false;
    QTest::newRow("server error") << ServiceFault::status(500) << false;
}

void TestAlbumPage::favouriteRoundTrip()
{
    QFETCH(ServiceFault, fault);
    QFETCH(bool, accepted);
    auto page = openPage(kStar);
    QVERIFY(page);
    // Set after the page has loaded, so it concerns the favourite request alone.
    service.setFault("streaming/album/follow", fault);
    TQAlbumDetailTop *top = page->detailTop();
    // Read and not assumed, so the test holds whichever state the album starts in.
    const bool start = page->albumModel()->isFollowed;
    QSignalSpy done(top, &TQAlbumDetailTop::followFinished);
    top->tapButton(1);
    QCOMPARE(page->albumModel()->isFollowed, !start); // at once
    top->tapButton(1);                                // a second press while under way does nothing
    QVERIFY(done.wait(5000));
    QCOMPARE(done.size(), 1);
    // With a start of false, the press shows true at once; a refusal takes it back to false and an
    // accepted request leaves it true.
    const bool now = accepted ? !start : start;
    QCOMPARE(page->albumModel()->isFollowed, now);
    // The button names what a press would do, so a followed album offers to undo it.
    QCOMPARE(top->saveTap()->stringValue(), now ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    const auto sent = service.requests("streaming/album/follow");
    QCOMPARE(sent.size(), 1);
    // Read through a variant, so an id sent as a number or as text compares alike.
    QCOMPARE(sent.first().content().value("albumId").toVariant().toLongLong(), kStar);
    // The request carries the new state, not a bare wish to toggle.
    QCOMPARE(sent.first().content().value("isFollow").toBool(), !start);
}

void TestAlbumPage::trackHeartRoundTrip_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("taken") << ServiceFault() << true;
    QTest::newRow("refused") << ServiceFault::code("0") << false;
    QTest::newRow("server error") << ServiceFault::status(500) << false;
    QTest::newRow("connection dropped") << ServiceFault::dropConnection() << false;
}

// A track row's heart shows the press at once and goes back when the service does not take it.
void TestAlbumPage::trackHeartRoundTrip()
{
    QFETCH(ServiceFault, fault);
    QFETCH(bool, accepted);
    service.setFault("streaming/music/follow", fault);
    auto track = std::make_shared<TQMusicListModel>();
    track->musicId = 3000000001;
    track->musicName = QStringLiteral("Aria");
    TQAlbumDetailSIngleItem row;
    row.setMusicListModel(track);
    QVERIFY(!row.likeBtn()->selected());
    QSignalSpy done(&row, &TQTrackRowItem::likeFinished);
    row.likeClick();
    // Checked before any wait, so the heart has to change within the press itself.
    QVERIFY(row.likeBtn()->selected());
    QVERIFY(done.wait(20000));
    QCOMPARE(done.last().first().toBool(), accepted);
    QCOMPARE(row.likeBtn()->selected(), accepted);
    // The track record must agree with the button, since another row built from it would show its
    // state.
    QCOMPARE(track->isfollow, accepted);
    // (A dropped connection may be asked once more by the network layer: the same favourite.)
    const auto sent = service.requests("streaming/music/follow");
    QVERIFY(!sent.isEmpty());
    // Since the wanted state is sent and not a toggle, a repeated request cannot undo the first
    // one.
    for (const auto &r : sent)
        QCOMPARE(r.content().value("isFollow").toBool(), true);
}

void TestAlbumPage::qualityTexts()
{
    const auto album = ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(
        QJsonObject{{"playModels", QJsonArray{QJsonObject{{"type", "streaming"}, {"bitrate", "24bit/96kHz"}},
                                              QJsonObject{{"type", "download"}, {"bitrate", "DSD64"}},
                                              QJsonObject{{"type", "streaming"}, {"bitrate", "16bit/44.1kHz"}}}}});
    // Download entries are left out, and the streaming ones keep their order.
    QCOMPARE(TQAlbumDetailTop::qualityTexts(*album), (QStringList{"FLAC|24bit/96kHz", "FLAC|16bit/44.1kHz"}));
    TQAlbumDetailTop top;
    top.setAlbumModel(album);
    QCOMPARE(top.bitView()->bitrates().size(), 2);
}

void TestAlbumPage::multiSelectHandsTheAlbumsRecords()
{
    auto page = openPage(kGoldberg);
    QVERIFY(page);
    page->detailTop()->tapButton(2);
    // A copy of the list, which keeps the new page alive while the plain pointer below is in use.
    const auto overlays = TQInterfaceSkipManager::shared()->upVcs();
    QVERIFY(!overlays.isEmpty());
    auto *batch = qobject_cast<TQAlbumMultVC *>(overlays.last().get());
    QVERIFY(batch);
    // The rows run on over the discs: 0 and 1 are the tracks of disc 1, and row 2 is the first
    // track of disc 2.
    QCOMPARE(batch->rowCount(), 3);
    batch->didSelectRow(2);
    // The mark is carried by the album's own record.
    QVERIFY(page->albumModel()->cdList.at(1)->musiclist.at(0)->isSelected);
}

void TestAlbumPage::repliesForAClosedPageAreDropped()
{
    window = mainWindowOfWidth(1192);
    // The delay gives the first page time to be gone before its album arrives.
    service.setFault("streaming/album/get_detail", ServiceFault::delay(200));
    // Made before the first request, so its counts cover the closed page as well as the live one.
    cwtest::NetworkWatch net;
    QSignalSpy asked(&service, &LocalService::requestReceived);
    {
        auto page = std::make_shared<TQAlbumDetailVC>();
        page->setAlbumId(kGoldberg);
        page->view();
    } // closed before the reply comes
    // The service has received the request although its page is gone, so a reply for nobody is
    // really on its way.
    QVERIFY(asked.wait(5000));
    // A later page gets its own reply; the dropped one did no harm on the way.
    auto page = openPage(kStar);
    QVERIFY(page);
    QCOMPARE(page->albumModel()->albumId, kStar);
    // Only the live page goes on to ask for its comments.
    QTRY_COMPARE(service.requests("streaming/comment/find_by_album").size(), 1);
    QCOMPARE(service.requests("streaming/comment/find_by_album").first().content().value("albumId").toString(),
             QString::number(kStar));
    // The closed page's reply has come too, and asked for nothing: an album is read on the
    // thread pool before its comments are asked for.
    QVERIFY(net.waitDelivered("streaming/album/get_detail", 2));
    // The order matters: first the pool finishes its reading, then the events it posted to this
    // thread are handled. After that a comment request by the closed page would have been counted.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(net.sent("streaming/comment/find_by_album"), 1);
}

CW_TEST_MAIN(TestAlbumPage)
#include "tst_albumpage.moc"
