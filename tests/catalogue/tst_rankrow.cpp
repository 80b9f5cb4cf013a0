// The chart song row: position text, badges after the name and their reuse, hover, the play
// click to the owner, the heart's round trip, the queue record and the album entry.
#include "TestHome.h"
#include "helper_CatalogueFixture.h"

#include "catalogue/TQRankDetailSingleItem.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQUserManager.h"
#include "player/TQPlayListInstance.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

using namespace cataloguefixture;

namespace {
// The id that most tests here give their record; reusedRowDropsBadges uses the next number for its
// second song.
const qint64 kAria = 3000000001; // album 5000000001 in the service's catalogue

// Builds a record whose fixed parts other tests rely on: no = 4 is the "4" that positionText sees
// before an index is set, the artist text is what menu finds in the queue, and albumId is the
// album that menu expects to be opened.
TQRankMusicModelPtr track(qint64 id, const QString &name, bool hiRes = false, bool hot = false, bool plus = false)
{
    auto m = std::make_shared<TQRankMusicModel>();
    m->musicId = id;
    m->name = name;
    m->artist = QStringLiteral("artist of ") + name;
    m->albumName = QStringLiteral("album of ") + name;
    m->albumId = 5000000001;
    m->no = 4;
    m->isHiRes = hiRes;
    m->isHot = hot;
    m->isPlus = plus;
    return m;
}

// Appends each reported index to a list, so a test can check both how often the row called its
// owner and with which number.
struct PlaySpy : TQRankDetailSingleItemDelegate
{
    QList<int> clicks;
    void TQRankDetailSingleItemPlayClicked(int index) override { clicks << index; }
};
} // namespace

class TestRankRow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void positionText_data();
    void positionText();
    void badges_data();
    void badges();
    void reusedRowDropsBadges();
    void hoverSwapsArtistForControls();
    void playGoesToOwner();
    void heartTwice();
    void menu();

private:
    // The service and the routes are shared by the whole run, so a test that counts requests or
    // opened albums clears the earlier entries first.
    LocalService service;
    Routes routes;
};

void TestRankRow::initTestCase()
{
    // A failed QVERIFY returns at once, and when initTestCase fails Qt Test runs none of the test
    // functions.
    QVERIFY(startService(service));
    routes.install();
}

void TestRankRow::positionText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    // Positions are padded to two digits: 7 becomes "07", while 99 and 123 already have two or
    // more and stay as they are.
    QTest::newRow("1") << 1 << "01";
    QTest::newRow("7") << 7 << "07";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("123") << 123 << "123";
}

void TestRankRow::positionText()
{
    QFETCH(int, index);
    QFETCH(QString, shown);
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria"));
    QCOMPARE(row.rank()->stringValue(), QString("4")); // the record's own place until the owner's
    row.setIndex(index);
    QCOMPARE(row.rank()->stringValue(), shown);
    QCOMPARE(row.index(), index);
}

void TestRankRow::badges_data()
{
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << false << false << false << QStringList{};
    QTest::newRow("hires and pro") << true << false << true
                                   << QStringList{"icn_indicator_album_hires", "icn_indicator_album_pro"};
    QTest::newRow("all three") << true << true << true
                               << QStringList{"icn_indicator_album_hires", "icn_indicator_album_hot",
                                              "icn_indicator_album_pro"};
}

void TestRankRow::badges()
{
    QFETCH(bool, hiRes);
    QFETCH(bool, hot);
    QFETCH(bool, plus);
    QFETCH(QStringList, names);
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria", hiRes, hot, plus));
    QStringList shown;
    // QRect::right() is left + width - 1, so the added 1 gives the first column past the name, and
    // 10 is the gap before the first badge.
    int x = row.name()->geometry().right() + 1 + 10;
    for (QLabel *b : row.badges()) {
        shown << b->objectName();
        // A 12 pixel badge centred in the 50 pixel row has its top at (50 - 12) / 2 = 19.
        QCOMPARE(b->geometry(), QRect(x, (50 - 12) / 2, 12, 12));
        // Each step is the 12 pixels of the badge plus a gap of 6, so three badges start at x, x +
        // 18 and x + 36.
        x += 18;
    }
    // The order counts too: hires comes before hot and hot before pro, and a missing badge leaves
    // no gap, as the "hires and pro" row shows.
    QCOMPARE(shown, names);
}

void TestRankRow::reusedRowDropsBadges()
{
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria", true, true, true));
    QCOMPARE(row.badges().size(), 3);
    auto plain = track(kAria + 1, "Plain");
    plain->artist = QString(); // no artist: the text empties
    row.setRankMusicModel(plain);
    QVERIFY(row.badges().isEmpty());
    // badges() tells only what the row still lists, so the labels in the widget tree are searched
    // as well. The row is not shown in this test, which makes isVisible() false for every label;
    // isHidden() still separates a label that was put away from one that would appear with the
    // row.
    for (QLabel *l : row.findChildren<QLabel *>())
        QVERIFY(!l->objectName().startsWith("icn_indicator") || l->isHidden());
    QCOMPARE(row.artist()->stringValue(), QString());
    QCOMPARE(row.name()->stringValue(), QString("Plain"));
}

void TestRankRow::hoverSwapsArtistForControls()
{
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria"));
    // isVisible() is true only when all the parents are shown too, so without this call the checks
    // for visible parts below would fail.
    row.show();
    QVERIFY(!row.operationView()->isVisible());
    row.setPointerInside(true);
    QVERIFY(row.operationView()->isVisible());
    QVERIFY(!row.artist()->isVisible());
    // Only the artist gives way to the controls; the album name stays while the pointer is inside.
    QVERIFY(row.albumName()->isVisible());
    row.setPointerInside(false);
    QVERIFY(!row.operationView()->isVisible());
    QVERIFY(row.artist()->isVisible());
}

void TestRankRow::playGoesToOwner()
{
    PlaySpy spy;
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria"));
    row.setIndex(3);
    // With no delegate set this click must do nothing. It must not be kept for later either, since
    // the list at the end holds a single 3, from the button's click.
    row.playClicked();
    row.setDelegate(&spy);
    row.playBtn()->click();
    QCOMPARE(spy.clicks, QList<int>{3});
}

void TestRankRow::heartTwice()
{
    // A user is saved before the first click, and the request log is emptied so that last() below
    // can only find a request made by this test.
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-rank"}, {"userName", "tester"}});
    service.clearRequests();
    TQRankDetailSingleItem row;
    auto m = track(kAria, "Aria");
    row.setRankMusicModel(m);
    QSignalSpy done(&row, &TQTrackRowItem::likeFinished);
    // The first click likes the song and the second takes it back. wait() needs a signal that
    // arrives while it runs the event loop, so likeFinished has to come after likeClick has
    // returned.
    for (bool want : {true, false}) {
        row.likeClick();
        QVERIFY(done.wait(5000));
        // After each round trip the button, the record and the value sent to the service must
        // agree.
        QCOMPARE(row.likeBtn()->selected(), want);
        QCOMPARE(m->isfollow, want);
        QCOMPARE(service.requests("streaming/music/follow").last().content().value("isFollow").toBool(), want);
    }
}

void TestRankRow::menu()
{
    // The play list is a shared instance that outlives a test, so songs left in it would upset the
    // counts below.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQRankDetailSingleItem row;
    row.setRankMusicModel(track(kAria, "Aria"));
    row.buildMenus();
    QCOMPARE(row.songMenuNames()->actions().size(), 0); // no song lists: an empty submenu
    row.menuOperation(1);
    const auto songs = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(songs.size(), 1);
    QCOMPARE(songs.first()->title, QString("Aria"));
    QCOMPARE(songs.first()->artist, QString("artist of Aria"));
    QCOMPARE(songs.first()->musicId, kAria);
    // The queue record takes over the id and the texts, but its url is still empty at this point.
    QVERIFY(songs.first()->url.isEmpty());
    row.menuOperation(1); // queued already: nothing changes
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
    // Emptied so that the comparison below sees only the album opened by operation 3, whose id
    // comes from the record's albumId.
    routes.albums.clear();
    row.menuOperation(3);
    QCOMPARE(routes.albums, QList<qint64>{5000000001});
}

CW_TEST_MAIN(TestRankRow)
#include "tst_rankrow.moc"
