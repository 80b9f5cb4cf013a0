// The recently played page: what the player recorded, newest first, read again on each showing;
// play all; the rows of local files; and a real play through the local service landing on top.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SongListFixture.h"

#include "LocalServiceStack.h"
#include "controls/TQButton.h"
#include "db/TQPlayListDB.h"
#include "db/TQRecentListDB.h"
#include "db/TQTrackTable.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQHomePlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"
#include "songlists/TQCollectionSingCell.h"
#include "songlists/TQRecentPlayVC.h"

#include <QSignalSpy>

using namespace songlistfixture;

class TestRecentPlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newestFirstAndReadOnEachShowing();
    void playAllQueuesInShownOrder();
    void localFileRow();
    void realPlayLandsOnTop();

private:
    TQRecentPlayView *showPage();
    LocalService service;
    SliceServer slices{nullptr};
};

void TestRecentPlay::initTestCase()
{
    // The null audio queue and the fixed sample rate are set before TQPlayerVC::shared() below
    // first asks for the player. The slices are attached after the service has started.
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(startService(service));
    showContentArea();
    QVERIFY(LocalServiceStack::attachSlices(service, slices));
    installAlertHook();
    TQPlayerVC::shared();
}

// Both tables and the queue in memory are emptied, as the tests compare exact row counts and queue
// titles.
void TestRecentPlay::init()
{
    logIn();
    service.resetState();
    service.clearRequests();
    TQRecentListDB::DeleteAllRecentPlayLists();
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQPlayListDB::DeleteAllPlayLists();
}

// A running play adds to the recent table, as realPlayLandsOnTop shows, so it is stopped before
// the next test clears and fills that table.
void TestRecentPlay::cleanup()
{
    TQPlayerVC::shared()->stopPlayNow();
}

TQRecentPlayView *TestRecentPlay::showPage()
{
    // Shown once the table has been read.
    QSignalSpy shown(TQRecentPlayVC::shared().get(), &TQRecentPlayVC::listShown);
    TQInterfaceSkipManager::shared()->insertAboverMainVC(TQRecentPlayVC::shared());
    TQRecentPlayVC::shared()->view()->resize(1000, 700);
    if (shown.isEmpty() && !shown.wait(10000))
        return nullptr;
    return TQRecentPlayVC::shared()->recentPlayView();
}

void TestRecentPlay::newestFirstAndReadOnEachShowing()
{
    // Both saves can fall into the same second; the track saved later is still expected on top.
    QVERIFY(TQRecentListDB::SaveRecentPlayName("Old", "A", 3000000002, QString(), QString(), {}, 0));
    QVERIFY(TQRecentListDB::SaveRecentPlayName("New", "B", 3000000003, QString(), QString(), {}, 0));
    TQRecentPlayView *v = showPage();
    QVERIFY(v);
    QCOMPARE(v->singleView()->numberOfRows(), 2);
    auto *first = qobject_cast<TQCollectionSingCell *>(v->singleView()->viewAtRow(0));
    QCOMPARE(first->name()->stringValue(), QStringLiteral("New"));
    QCOMPARE(first->sortNum()->stringValue(), QStringLiteral("01"));
    // A played track says nothing about being a favourite, so its heart is off.
    QVERIFY(!first->likeBtn()->selected());
    // Played again elsewhere: the list stays until the page is shown again. The table keeps
    // whole seconds, so the renewed time must fall in a later second to sort first: the clock,
    // as the table reads it, moves past the stamp "New" got.
    const qint64 stamped = TQTrackTable::currentTime().toLongLong();
    // If the stamp reads 100, this waits until the clock reads at least 101.
    QTRY_VERIFY_WITH_TIMEOUT(TQTrackTable::currentTime().toLongLong() > stamped, 5000);
    QVERIFY(TQRecentListDB::SaveRecentPlayName("Old", "A", 3000000002, QString(), QString(), {}, 0));
    // The page still holds what it read when it was shown, although the table has changed.
    QCOMPARE(v->singleArray().first()->title, QStringLiteral("New"));
    QVERIFY(showPage());
    QCOMPARE(v->singleView()->numberOfRows(), 2); // one row per track
    QCOMPARE(v->singleArray().first()->title, QStringLiteral("Old"));
}

void TestRecentPlay::playAllQueuesInShownOrder()
{
    // One track of each kind: the streamed one has an id and no url, the local file has a url and
    // the id 0.
    QVERIFY(TQRecentListDB::SaveRecentPlayName("Stream", "A", 3000000002, QString(), QString(), {}, 0));
    QVERIFY(TQRecentListDB::SaveRecentPlayName("Local", "me", 0, "file:///tmp/none.flac", QString(), {}, 0));
    TQRecentPlayView *v = showPage();
    QVERIFY(v);
    v->playAllButton()->click();
    QCOMPARE(queueTitles(), (QStringList{"Local", "Stream"}));
    // The pointers are equal: the queue takes the page's own records and not copies of them.
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().first().get(), v->singleArray().first().get());
    TQRecentListDB::DeleteAllRecentPlayLists();
    QVERIFY(showPage());
    QCOMPARE(v->singleView()->numberOfRows(), 0);
    v->playAll(); // nothing to play: the queue stays
    QCOMPARE(queueTitles(), (QStringList{"Local", "Stream"}));
}

// A file without a service id offers only what needs no service: it can be played and queued,
// while the heart, the submenu and the album entry do nothing.
void TestRecentPlay::localFileRow()
{
    auto file = std::make_shared<TQLocalMusicModel>();
    file->url = QStringLiteral("file:///tmp/song.flac");
    file->title = QStringLiteral("Mine");
    file->artist = QStringLiteral("me");
    cwtest::NetworkWatch net;
    TQCollectionSingCell row;
    row.setLocalMusicModel(file);
    QVERIFY(row.likeBtn()->isHidden()); // a local file is no favourite of the service
    row.likeClick();
    row.subMenuOperation(0);
    row.menuOperation(3);
    // The album entry opened no page.
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 0);
    row.menuOperation(0);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().first()->url, file->url);
    // Emptied so that the add below is not refused as a duplicate of the track just played.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    row.menuOperation(1);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().first()->url, file->url);
    // Adding to the queue also writes the track to the play list table.
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 1);
    // Counted since the start of the test, so this covers the three calls above that must send
    // nothing.
    QCOMPARE(net.sent("streaming/music/follow"), 0);
    QCOMPARE(net.sent("streaming/play/saveUserPlaylist"), 0);
    QCOMPARE(net.sent("streaming/album/get_detail"), 0);
}

void TestRecentPlay::realPlayLandsOnTop()
{
    QVERIFY(TQRecentListDB::SaveRecentPlayName("Earlier", "A", 3000000003, QString(), QString(), {}, 0));
    TQRecentPlayView *v = showPage();
    QVERIFY(v);
    QCOMPARE(v->singleArray().size(), 1);
    // Goes through the player and not through SaveRecentPlayName, so the second row has to be
    // written by the play itself.
    TQHomePlay::playList({TQHomePlay::streamedRecord("Aria", "Lin", 3000000001)}, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests("streaming/play/get_segment_index").isEmpty(), 10000);
    // Waits for the row in the table before showing the page again, because the page reads the
    // table only when it is shown.
    QTRY_COMPARE_WITH_TIMEOUT(TQRecentListDB::GetAllRecentPlayLists().size(), 2, 5000);
    QVERIFY(showPage());
    QCOMPARE(v->singleArray().size(), 2);
    // The new play stands above "Earlier", which was saved at the start.
    QCOMPARE(v->singleArray().first()->musicId, 3000000001LL);
    auto *top = qobject_cast<TQCollectionSingCell *>(v->singleView()->viewAtRow(0));
    QVERIFY(!top->name()->stringValue().isEmpty());
}

CW_TEST_MAIN(TestRecentPlay)
#include "tst_recentplay.moc"
