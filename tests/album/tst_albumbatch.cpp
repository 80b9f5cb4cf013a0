// The batch page's selection state machine, its queue actions and the song-list round trip.
#include "TestHome.h"
#include "helper_AlbumFixture.h"

#include "album/TQAlbumMultVC.h"
#include "controls/TQButton.h"
#include "controls/batch/TQBatchView.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "home/TQHomePlay.h"
#include "player/TQPlayListInstance.h"

#include <QSignalSpy>

using namespace albumfixture;
// Hands track models to a TQAlbumMultVC, picks rows by calls or clicks, then checks the selection
// against the marks on the models, the play queue, the message shown and what the local service
// was sent. The tests call setMusics() before view(), and pick rows after both. The queue, the
// saved lists and the service outlive a test, so init() resets them before each test and data row.
// The declaration here lets a ServiceFault be a data column.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
const char *kUser = "u-batch";

// The ids lie above 2147483647, so cutting one down to a signed 32-bit int anywhere on the way
// would change it. Every call yields the same ids from 3000000001 up, which is why the queue must
// be emptied between tests.
QList<TQMusicListModelPtr> albumTracks(int n)
{
    QList<TQMusicListModelPtr> out;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_shared<TQMusicListModel>();
        t->musicId = 3000000001 + i;
        t->musicName = QStringLiteral("track %1").arg(i);
        t->artist = QStringLiteral("artist");
        t->trackNo = i + 1;
        out << t;
    }
    return out;
}

// Keeps the order of the list, so comparing the result checks the order of selection as well as
// its members.
QList<qint64> ids(const QList<TQAlbumMultVC::Track> &tracks)
{
    QList<qint64> out;
    for (const auto &t : tracks)
        out << t.musicId();
    return out;
}

// Queue ids from front to back, for checks on where songs were inserted.
QList<qint64> queueIds()
{
    QList<qint64> out;
    for (const auto &s : TQPlayListInstance::sharedInstance()->songsArr())
        out << s->musicId;
    return out;
}
} // namespace

class TestAlbumBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void selection_data();
    void selection();
    void staleMarksAreCleared();
    void rowAndCheckBoxAreOneClick();
    void chartTracksUseTheirName();
    void playNextKeepsTheSelectionOrder();
    void queueActionsSayWhatHappened_data();
    void queueActionsSayWhatHappened();
    void addToSongList_data();
    void addToSongList();
    void leavingClearsTheMarks();

private:
    LocalService service;
};

void TestAlbumBatch::initTestCase()
{
    QVERIFY(startService(service));
}

void TestAlbumBatch::init()
{
    logIn(QString::fromLatin1(kUser));
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    // Songs left by an earlier test would count as already queued, since the tracks have the same
    // ids; the saved lists are deleted along with the queue in memory.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQPlayListDB::DeleteAllPlayLists();
}

void TestAlbumBatch::selection_data()
{
    // Steps: a row index, or -1 for the select-all tile.
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QList<int>>("picked"); // in selection order
    QTest::newRow("two rows") << QList<int>{2, 0} << QList<int>{2, 0};
    // The selection goes 1, then 1 3, then 3, then 3 1: a second click takes the row out and a
    // third appends it at the end, not at its old place.
    QTest::newRow("picked again goes last") << QList<int>{1, 3, 1, 1} << QList<int>{3, 1};
    // Select-all puts the tracks in list order, so the earlier pick of row 3 does not stay in
    // front.
    QTest::newRow("select all") << QList<int>{3, -1} << QList<int>{0, 1, 2, 3};
    QTest::newRow("select all, one out") << QList<int>{-1, 1} << QList<int>{0, 2, 3};
    // With everything selected the tile works the other way and empties the selection, so the
    // third press in the next row selects all again.
    QTest::newRow("select all twice") << QList<int>{-1, -1} << QList<int>{};
    QTest::newRow("select all thrice") << QList<int>{-1, -1, -1} << QList<int>{0, 1, 2, 3};
}

void TestAlbumBatch::selection()
{
    QFETCH(QList<int>, steps);
    QFETCH(QList<int>, picked);
    const auto tracks = albumTracks(4);
    TQAlbumMultVC page;
    page.setMusics(tracks);
    page.view()->resize(960, 600);
    QCOMPARE(page.batchView()->sumSelect()->stringValue(), QString()); // nothing written yet
    for (int step : steps) {
        if (step < 0)
            page.wholeSelect();
        else
            page.didSelectRow(step);
    }
    // The expected rows are turned into ids in the order given, because multArray() must match in
    // order too.
    QList<qint64> want;
    for (int i : picked)
        want << tracks.at(i)->musicId;
    QCOMPARE(ids(page.multArray()), want);
    QCOMPARE(page.batchView()->sumSelect()->stringValue(), QStringLiteral("已选%1张专辑").arg(picked.size()));
    // Going over all four tracks, not just the picked ones, also catches marks left on. The
    // model's flag and the row's own state are separate and must agree.
    for (int i = 0; i < tracks.size(); ++i) {
        QCOMPARE(tracks.at(i)->isSelected, picked.contains(i));
        QCOMPARE(page.rowAt(i)->isSelected(), picked.contains(i));
    }
}

void TestAlbumBatch::staleMarksAreCleared()
{
    const auto tracks = albumTracks(3);
    tracks.at(1)->isSelected = true; // left by an earlier page closed with the back button
    TQAlbumMultVC page;
    page.setMusics(tracks);
    page.view();
    // Building the view must clear the mark before any click. Were it still set, the click below
    // could unpick the row instead of picking it.
    QVERIFY(!tracks.at(1)->isSelected);
    page.didSelectRow(1);
    QVERIFY(tracks.at(1)->isSelected);
    QVERIFY(page.rowAt(1)->isSelected());
    QCOMPARE(page.multArray().size(), 1);
}

void TestAlbumBatch::rowAndCheckBoxAreOneClick()
{
    const auto tracks = albumTracks(2);
    TQAlbumMultVC page;
    page.setMusics(tracks);
    page.view()->resize(960, 600);
    // The first row is picked through its check box and the second by a click on the row itself;
    // both must end up in the same selection, in that order.
    page.rowAt(0)->checkPress();
    QTest::mouseClick(page.rowAt(1), Qt::LeftButton, {}, QPoint(300, 30));
    QCOMPARE(ids(page.multArray()), (QList<qint64>{tracks.at(0)->musicId, tracks.at(1)->musicId}));
    QVERIFY(page.rowAt(0)->isMult());
    // The page is never shown, so isVisible() would be false for all its children. isVisibleTo()
    // asks whether the box would show if the row did.
    QVERIFY(page.rowAt(0)->checkBox()->isVisibleTo(page.rowAt(0)));
    // Hover in check-box mode only lights the row; in a disc list it brings the options.
    for (bool mult : {true, false}) {
        // The same row is switched between the two modes. With check boxes, hovering leaves the
        // artist in place; without them, the options take the artist's place until the pointer
        // leaves.
        TQAlbumDetailSIngleItem *row = page.rowAt(0);
        row->setIsMult(mult);
        row->setRowHovered(true);
        QCOMPARE(row->optionView()->isVisibleTo(row), !mult);
        QCOMPARE(row->artist()->isVisibleTo(row), mult);
        row->setRowHovered(false);
        QVERIFY(row->artist()->isVisibleTo(row));
    }
}

void TestAlbumBatch::chartTracksUseTheirName()
{
    auto rank = std::make_shared<TQRankMusicModel>();
    rank->name = QStringLiteral("chart song");
    rank->artist = QStringLiteral("a");
    rank->musicId = 3000000011;
    rank->no = 4;
    TQAlbumMultVC page;
    // The list type is spelled out because these are chart models, not the album tracks the other
    // tests pass.
    page.setMusics(QList<TQRankMusicModelPtr>{rank});
    page.view();
    page.didSelectRow(0);
    QVERIFY(rank->isSelected);
    page.addBatchPlayList();
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
    // The model has its title in name rather than musicName, so this shows that the queue record
    // is built from the right field.
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().first()->title, QStringLiteral("chart song"));
}

void TestAlbumBatch::playNextKeepsTheSelectionOrder()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // Two songs are queued so that "next" differs from "last": the picks have to land between
    // them.
    queue->addSongs({TQHomePlay::streamedRecord("now", "x", 3000000021),
                     TQHomePlay::streamedRecord("then", "x", 3000000022)},
                    0, false);
    const auto tracks = albumTracks(4);
    TQAlbumMultVC page;
    page.setMusics(tracks);
    page.view();
    page.didSelectRow(2);
    page.didSelectRow(0);
    page.didSelectRow(3);
    page.nextBatchSongMenu(nullptr);
    // Rows 2, 0 and 3 were picked in that order, so ids ending in 03, 01 and 04 follow the first
    // song and the old second song moves to the end.
    QCOMPARE(queueIds(), (QList<qint64>{3000000021, tracks.at(2)->musicId, tracks.at(0)->musicId, tracks.at(3)->musicId,
                                        3000000022}));
    // A play-next that added songs empties the selection, the label and the marks, unlike adding
    // to a song list, which keeps the selection.
    QVERIFY(page.multArray().isEmpty());
    QCOMPARE(page.batchView()->sumSelect()->stringValue(), QStringLiteral("已选0张专辑"));
    for (const auto &t : tracks)
        QVERIFY(!t->isSelected);
}

void TestAlbumBatch::queueActionsSayWhatHappened_data()
{
    QTest::addColumn<bool>("playNext");
    QTest::addColumn<QList<int>>("queued"); // already in the queue
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("queueSize");
    // Both actions get the same cases and must give the same message and queue size; they differ
    // in where songs go, which is not checked here.
    for (bool next : {true, false}) {
        const char *a = next ? "play next" : "add";
        QTest::addRow("%s: nothing picked", a) << next << QList<int>{} << QList<int>{} << "请先选择歌曲" << 0;
        // Both picks are in the queue already, so its size stays 2 and the message says so.
        QTest::addRow("%s: all queued already", a)
            << next << QList<int>{0, 1} << QList<int>{1, 0} << "歌曲已经存在" << 2;
        // Row 0 is queued and row 2 is new: one song plus one makes 2, and a single new song is
        // enough for the success message.
        QTest::addRow("%s: some new", a) << next << QList<int>{0} << QList<int>{0, 2} << "添加成功" << 2;
    }
}

void TestAlbumBatch::queueActionsSayWhatHappened()
{
    QFETCH(bool, playNext);
    QFETCH(QList<int>, queued);
    QFETCH(QList<int>, picked);
    QFETCH(QString, message);
    QFETCH(int, queueSize);
    const auto tracks = albumTracks(3);
    QList<TQLocalMusicModelPtr> already;
    for (int i : queued)
        already << TQHomePlay::streamedRecord(tracks.at(i)->musicName, "", tracks.at(i)->musicId);
    TQPlayListInstance::sharedInstance()->addSongs(already, 0, false);
    TQAlbumMultVC page;
    page.setMusics(tracks);
    page.view();
    for (int i : picked)
        page.didSelectRow(i);
    // Attached after the picks, so the single message expected below is the one from the action.
    QSignalSpy told(&page, &TQAlbumMultVC::messageShown);
    if (playNext)
        page.nextBatchSongMenu(nullptr);
    else
        page.addBatchPlayList();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().first().toString(), message);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), qsizetype(queueSize));
}

void TestAlbumBatch::addToSongList_data()
{
    // A default ServiceFault changes nothing, so the first case is the normal reply. A refusal and
    // a dropped connection must look the same to the user.
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("taken") << ServiceFault() << true;
    QTest::newRow("refused") << ServiceFault::code("0") << false;
    QTest::newRow("connection dropped") << ServiceFault::dropConnection() << false;
}

void TestAlbumBatch::addToSongList()
{
    QFETCH(ServiceFault, fault);
    QFETCH(bool, accepted);
    // The list is put into the user's state on the service before the page exists, so the page's
    // own loading finds it.
    service.withContext([](ServiceContext &ctx) {
        ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).playlists.append(OwnPlaylist{7000000001LL, "一", {}});
    });
    const auto tracks = albumTracks(3);
    TQAlbumMultVC page;
    // Attached before view() so that the signal cannot be missed; the page's lists are empty until
    // it arrives.
    QSignalSpy lists(&page, &TQAlbumMultVC::songMenusLoaded);
    page.setMusics(tracks);
    page.view();
    QVERIFY(lists.wait(5000));
    QCOMPARE(page.songMenus().size(), 1);
    page.wholeSelect();
    // Set once the lists have loaded, and for the save path alone, so the fault hits just the
    // request under test.
    service.setFault("streaming/play/saveUserPlaylist", fault);
    QSignalSpy done(&page, &TQAlbumMultVC::songMenuAddFinished);
    QSignalSpy told(&page, &TQAlbumMultVC::messageShown);
    page.addToSongMenu(page.songMenus().first());
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().first().toBool(), accepted);
    // The last message is read, so an earlier one, if the page shows any, does not matter.
    QCOMPARE(told.last().first().toString(), accepted ? QStringLiteral("添加成功") : QStringLiteral("添加失败"));
    // The request is checked in the failing cases too: select-all sends the ids in list order,
    // joined by commas, with the name of the chosen list.
    const auto sent = service.requests("streaming/play/saveUserPlaylist").last().content();
    QCOMPARE(sent.value("musicIds").toString(), QStringLiteral("3000000001,3000000002,3000000003"));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("一"));
    QCOMPARE(page.multArray().size(), 3); // the selection stays
}

void TestAlbumBatch::leavingClearsTheMarks()
{
    const auto tracks = albumTracks(2);
    {
        // The inner scope destroys the page while the tracks live on outside it, so the marks have
        // to be cleared as the page goes away.
        TQAlbumMultVC page;
        page.setMusics(tracks);
        page.view();
        page.wholeSelect();
        // Shows that the mark was really set; without this, the final check would also pass if
        // selecting had done nothing.
        QVERIFY(tracks.at(0)->isSelected);
    } // the back button drops the page
    QVERIFY(!tracks.at(0)->isSelected && !tracks.at(1)->isSelected);
}

CW_TEST_MAIN(TestAlbumBatch)
#include "tst_albumbatch.moc"
