// What the home tiles and rows hand to the play queue and the service: the heart's round trip
// and refusals, play / play next / add, play-all of albums and song lists, and a song-row click
// that plays through the local service.
#include "NetworkWatch.h"
#include "RenderedText.h"
#include "TestHome.h"
#include "helper_HomeFixture.h"

#include "LocalServiceStack.h"
#include "controls/TQButton.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "home/TQAlbumItem.h"
#include "home/TQHomePlay.h"
#include "home/TQSingleRankItem.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSingleSongItem.h"
#include "home/TQSongSheetItem.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace homefixture;
// heartRefused_data keeps a ServiceFault in a test-data column, and QFETCH takes it out again by
// type. Both go through Qt's metatype system, so the type has to be known there.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
// init() logs in under this id, and followed() looks up the same id in the service's state. If the
// two differed, the heart tests would read another user's likes.
const char *kUser = "u-home";
// The track ids lie above 2147483647, the largest signed 32-bit value. A conversion to int
// anywhere between the row and the service would change them and fail the comparisons.
const qint64 kAria = 3000000001;      // album 5000000001
const qint64 kBlueTrain = 3000000021; // album 5000000003
// No fault is set for this id: the service itself has to refuse it because its catalogue has no
// such track.
const qint64 kUnknownTrack = 3999999999;

// Builds the model behind a home single. The other tests lean on its artist text: for the title
// "Aria" the subtitle is "artist of Aria", which playReplacesQueue expects to find as the queued
// artist.
TQSingleMusicModelPtr single(qint64 id, const QString &title, bool followed = false, qint64 albumId = 0)
{
    auto m = std::make_shared<TQSingleMusicModel>();
    m->musicId = id;
    m->title = title;
    m->subTitle = QStringLiteral("artist of %1").arg(title);
    m->isfollow = followed ? 1 : 0;
    m->albumId = albumId;
    return m;
}

TQLocalMusicModelPtr localFile(const QString &path, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = QStringLiteral("file://") + path;
    m->title = title;
    m->artist = QStringLiteral("me");
    return m;
}

// Returns the titles in queue order, so that one comparison checks the content, the order and the
// absence of extra songs.
QStringList queueTitles()
{
    QStringList out;
    for (const auto &s : TQPlayListInstance::sharedInstance()->songsArr())
        out << s->title;
    return out;
}
} // namespace

// Each test fills a row or tile with a model, triggers it as a click would, and then checks the
// in-memory queue, the saved queue or the requests the local service recorded. The queue, the
// player and the user manager are process-wide singletons, so init() has to empty or reset what an
// earlier test left in them.
class TestHomePlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heartRoundTrip_data();
    void heartRoundTrip();
    void heartRefused_data();
    void heartRefused();
    void heartLoggedOut();

    void playReplacesQueue_data();
    void playReplacesQueue();
    void playNext();
    void addToQueue();
    void localFilesByIdentity();
    void menuEntries();
    void serviceTextsShowAsPlainText_data();
    void serviceTextsShowAsPlainText();
    void addToSongList();

    void albumPlayAll();
    void songListPlayAll_data();
    void songListPlayAll();
    void singlesClickPlaysThroughService();

private:
    // Asks the service's own state whether kUser likes the track, so it tells whether the click
    // really arrived and not just what the row shows.
    bool followed(qint64 musicId);
    LocalService service;
    SliceServer slices{nullptr};
    Routes routes;
    // Texts of the alerts raised since init(), in order, filled by the hook from initTestCase().
    QStringList alerts;
    std::unique_ptr<cwtest::NetworkWatch> watch; // from each test's start
};

void TestHomePlay::initTestCase()
{
    // The null queue and the fixed sample rate go in before TQPlayerVC::shared() is called below,
    // so that the player finds them in place when it first deals with audio. The virtual clock
    // spares the tests the real playing time.
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(startService(service));
    QVERIFY(LocalServiceStack::attachSlices(service, slices));
    routes.install();
    // Records the message and presses the alert's first button at once, since nobody is there to
    // answer it. The alert must have at least one button, because first() needs a non-empty list.
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        a->buttons().first()->click();
    });
    TQPlayerVC::shared(); // the queue's play requests reach the one player
}

void TestHomePlay::init()
{
    // Logged in is the normal state for these tests. heartLoggedOut overwrites it, and the next
    // init() puts it back.
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", kUser}, {"userName", "tester"}});
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    routes.clear();
    alerts.clear();
    // The live queue and the saved queue are emptied separately, because the tests count both: a
    // leftover saved row would upset the GetAllPlayLists() sizes.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQPlayListDB::DeleteAllPlayLists();
    // Made last, so that it watches from the test's own start and cleanup() waits for the requests
    // of this test.
    watch = std::make_unique<cwtest::NetworkWatch>();
}

void TestHomePlay::cleanup()
{
    // What a test started may still be asking the service (a slice index, then the track's
    // details): that ends here, not among the next test's requests.
    QVERIFY(watch->waitAllDelivered());
    // The player is shared between tests. Without this, the song started by
    // singlesClickPlaysThroughService would go on into whatever runs next.
    TQPlayerVC::shared()->stopPlayNow();
}

bool TestHomePlay::followed(qint64 musicId)
{
    // The lambda writes to this local by reference, so the answer is complete only because
    // withContext has run it before the return below.
    bool on = false;
    service.withContext([&](ServiceContext &ctx) {
        on = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusic.contains(musicId);
    });
    return on;
}

void TestHomePlay::heartRoundTrip_data()
{
    QTest::addColumn<bool>("rank"); // the chart row, else the song row
    QTest::addColumn<bool>("startFollowed");
    QTest::newRow("song row, not liked") << false << false;
    QTest::newRow("song row, liked") << false << true;
    QTest::newRow("chart row, not liked") << true << false;
}

// Clicks the heart twice, so every data row covers one change and the way back. After each click
// the button, the model, the service's state and the request sent must all agree.
void TestHomePlay::heartRoundTrip()
{
    QFETCH(bool, rank);
    QFETCH(bool, startFollowed);
    if (startFollowed)
        service.withContext([](ServiceContext &ctx) {
            // The service has to start from the same state as the row. Otherwise the first click
            // would ask to remove a like that the service does not have.
            ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusic.append(kAria);
        });
    auto model = single(kAria, "Aria", startFollowed);
    std::unique_ptr<TQTrackRowItem> row;
    if (rank) {
        auto *r = new TQSingleRankItem;
        r->setRankMusicModel(model);
        row.reset(r);
    } else {
        auto *r = new TQSingleSongItem;
        r->setSingleModel(model);
        row.reset(r);
    }
    QCOMPARE(row->likeBtn()->selected(), startFollowed);
    QSignalSpy done(row.get(), &TQTrackRowItem::likeFinished);
    for (int click = 0; click < 2; ++click) {
        // The first click flips the start state and the second restores it. Starting from false,
        // click 0 gives true != false, so true, and click 1 gives false != false, so false.
        // Starting from true, the results are false and then true.
        const bool want = (click == 0) != startFollowed;
        row->likeClick();
        QCOMPARE(row->likeBtn()->selected(), want); // at once
        // likeFinished has to come during this wait, through the event loop. The check above it
        // has already seen the new heart before any reply.
        QVERIFY(done.wait(5000));
        QCOMPARE(done.last().first().toBool(), true);
        QCOMPARE(row->likeBtn()->selected(), want);
        QCOMPARE(followed(kAria), want);
        QCOMPARE(model->isFollowed(), want);
        const QJsonObject sent = service.requests("streaming/music/follow").last().content();
        QCOMPARE(sent.value("musicId").toVariant().toLongLong(), kAria);
        QCOMPARE(sent.value("isFollow").toBool(), want);
    }
    // One request per click: neither the immediate change of the button nor the reply may cause a
    // second one.
    QCOMPARE(service.requests("streaming/music/follow").size(), 2);
}

void TestHomePlay::heartRefused_data()
{
    QTest::addColumn<qint64>("musicId");
    QTest::addColumn<ServiceFault>("fault");
    // This row carries a default ServiceFault, so the refusal has to come from the unknown id. The
    // rows below use a known track and make the reply itself fail in different ways.
    QTest::newRow("unknown track refused") << kUnknownTrack << ServiceFault();
    QTest::newRow("refusal code") << kAria << ServiceFault::code("0");
    QTest::newRow("refusal code as number text") << kAria << ServiceFault::code("1301");
    QTest::newRow("server error") << kAria << ServiceFault::status(500);
    QTest::newRow("connection dropped") << kAria << ServiceFault::dropConnection();
    QTest::newRow("not JSON") << kAria << ServiceFault::html();
}

// The heart turns on at the click and must go back when the reply fails, whatever the kind of
// failure. The model must not keep the like either.
void TestHomePlay::heartRefused()
{
    QFETCH(qint64, musicId);
    QFETCH(ServiceFault, fault);
    service.setFault("streaming/music/follow", fault);
    TQSingleSongItem row;
    auto model = single(musicId, "x");
    row.setSingleModel(model);
    QSignalSpy done(&row, &TQTrackRowItem::likeFinished);
    row.likeClick();
    QVERIFY(row.likeBtn()->selected());
    QVERIFY(done.wait(20000));
    QCOMPARE(done.last().first().toBool(), false);
    QVERIFY(!row.likeBtn()->selected()); // back as it was
    QVERIFY(!model->isFollowed());
    // The next click asks for the same again.
    service.clearFaults();
    row.likeClick();
    QVERIFY(done.wait(5000));
    // Had the row kept the failed like, this click would send false. The result of the second
    // reply is left unchecked, because the unknown track is refused again even with the faults
    // cleared.
    QCOMPARE(service.requests("streaming/music/follow").last().content().value("isFollow").toBool(), true);
}

void TestHomePlay::heartLoggedOut()
{
    // Saving an empty object replaces the login made by init().
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    TQSingleRankItem row;
    row.setRankMusicModel(single(kAria, "Aria"));
    // A second watch, started just before the click, so that its count covers nothing but what the
    // click sends.
    cwtest::NetworkWatch net;
    row.likeClick();
    QCOMPARE(alerts, QStringList{"请登录"});
    QVERIFY(!row.likeBtn()->selected());
    // With the alert answered, the row must not stay in the pending state, where it would be
    // waiting for a reply to a request that was never sent.
    QVERIFY(!row.isLikePending());
    QCOMPARE(net.sent("streaming/music/follow"), 0);
}

// The kind column picks the model type and setter in playReplacesQueue. The expected indexId is 0
// in all rows, even for the search hit, whose own indexId ends up as the queued musicId.
void TestHomePlay::playReplacesQueue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<qint64>("musicId");
    QTest::addColumn<qint64>("indexId");
    QTest::newRow("home single") << "single"
                                 << "Aria"
                                 << "artist of Aria" << kAria << 0LL;
    QTest::newRow("chart track") << "rank"
                                 << "Blue"
                                 << "Harbour" << kBlueTrain << 0LL;
    QTest::newRow("album track") << "disc"
                                 << "Variatio"
                                 << "Lin" << 3000000002LL << 0LL;
    // A hit's indexId is its track's id.
    QTest::newRow("search hit") << "search"
                                << "Hit"
                                << "Searcher" << kBlueTrain << 0LL;
    QTest::newRow("chart row of the singles") << "chartRow"
                                              << "Moment"
                                              << "artist of Moment" << 3000000022LL << 0LL;
}

void TestHomePlay::playReplacesQueue()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(qint64, musicId);
    QFETCH(qint64, indexId);
    // Two songs are queued beforehand, so the size of 1 checked later proves that play replaces
    // the queue. Appending would give 3.
    TQPlayListInstance::sharedInstance()->addSongs({localFile("/tmp/a.flac", "old1"), localFile("/tmp/b.flac", "old2")},
                                                   0, false);
    if (kind == "chartRow") {
        TQSingleRankItem row;
        row.setRankMusicModel(single(musicId, title));
        row.playClicked();
    } else {
        TQSingleSongItem row;
        if (kind == "single") {
            row.setSingleModel(single(musicId, title));
        } else if (kind == "rank") {
            auto m = std::make_shared<TQRankMusicModel>();
            m->name = title;
            m->artist = artist;
            m->musicId = musicId;
            row.setRankMusicModel(m);
        } else if (kind == "disc") {
            auto m = std::make_shared<TQMusicListModel>();
            m->musicName = title;
            m->artist = artist;
            m->musicId = musicId;
            row.setMusicListModel(m);
        } else {
            auto m = std::make_shared<TQSingleModel>();
            m->name = title;
            m->artist = artist;
            // The id goes into indexId here and musicId stays unset, yet the queued record must
            // carry it as musicId.
            m->indexId = musicId;
            row.setSearchSingleSongModel(m);
        }
        row.playClicked();
    }
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(queue.size(), 1);
    QCOMPARE(queue.first()->title, title);
    QCOMPARE(queue.first()->artist, artist);
    QCOMPARE(queue.first()->musicId, musicId);
    QCOMPARE(queue.first()->indexId, indexId);
    QVERIFY(queue.first()->url.isEmpty());
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(0));
    // The saved queue must follow the replacement too, with one row left of the two old songs.
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 1);
}

// menuOperation(0) is the "下一首播放" entry. It puts the song right behind the current one, or at the
// end of an empty queue.
void TestHomePlay::playNext()
{
    TQSingleSongItem row;
    row.setSingleModel(single(kAria, "Aria"));
    row.menuOperation(0); // empty queue: appended
    QCOMPARE(queueTitles(), QStringList{"Aria"});
    // This call replaces the Aria queued above, as the next comparison shows. "one" is current, so
    // Aria has to land at index 1, between the two, and not at the end.
    TQPlayListInstance::sharedInstance()->addSongs({TQHomePlay::streamedRecord("one", "", 1),
                                                    TQHomePlay::streamedRecord("two", "", 2)},
                                                   0, false);
    row.menuOperation(0);
    QCOMPARE(queueTitles(), (QStringList{"one", "Aria", "two"}));
    row.menuOperation(0); // queued already: nothing
    QCOMPARE(queueTitles(), (QStringList{"one", "Aria", "two"}));
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 3);
}

// menuOperation(1) is the "添加到播放列表" entry. It appends, and refuses a song that the queue already
// holds.
void TestHomePlay::addToQueue()
{
    TQPlayListInstance::sharedInstance()->addSongs({TQHomePlay::streamedRecord("one", "", 1)}, 0, false);
    TQSingleRankItem row;
    row.setRankMusicModel(single(kBlueTrain, "Blue Train"));
    row.menuOperation(1);
    QCOMPARE(queueTitles(), (QStringList{"one", "Blue Train"}));
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 2);
    row.menuOperation(1); // "歌曲已经存在": the queue and the saved queue stay
    QCOMPARE(queueTitles(), (QStringList{"one", "Blue Train"}));
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 2);
}

// Local records have no music id to tell them apart. Comparing by id alone would take B for a
// repeat of A and drop it.
void TestHomePlay::localFilesByIdentity()
{
    TQSingleSongItem a, b;
    a.setLocalMusicModel(localFile("/music/a.flac", "A"));
    b.setLocalMusicModel(localFile("/music/b.flac", "B"));
    a.menuOperation(1);
    b.menuOperation(1); // music id 0 for both, yet two different files
    QCOMPARE(queueTitles(), (QStringList{"A", "B"}));
    a.menuOperation(1);
    // Play next on a song already queued must not move it either: B stays second.
    b.menuOperation(0);
    QCOMPARE(queueTitles(), (QStringList{"A", "B"}));
    QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), 2);
    // Play on a local row queues the row's own record.
    a.playClicked();
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 1);
    // This compares shared pointers, so the queue must hold the very record of the row and not a
    // copy with the same fields.
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().first(), a.localMusicModel());
    // The local album page's numbered row.
    a.localMusicModel()->track = QStringLiteral("7");
    a.setIsNo(true);
    QCOMPARE(a.num()->stringValue(), QStringLiteral("07"));
    QVERIFY(a.coverThumb()->isHidden());
}

// The order of the titles matters, since menuOperation() takes the entry's position: 0 is play
// next, 1 add to queue, 2 add to a song list and 3 show the album.
void TestHomePlay::menuEntries()
{
    auto list = std::make_shared<TQSongMenuModel>();
    list->songMenuName = QStringLiteral("我的最爱");
    list->playlistId = QStringLiteral("7000000001");
    TQSingleSongItem row;
    row.setSingleModel(single(kAria, "Aria", false, 5000000001LL));
    row.buildMenus();
    QCOMPARE(row.songMenuNames()->actions().size(), 0);
    QStringList titles;
    for (QAction *a : row.popupMenu()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"下一首播放", "添加到播放列表", "添加到歌单", "查看专辑"}));
    // The same list twice must give two entries. Building the menu again has to pick up the lists
    // that were missing the first time.
    routes.songLists = {list, list};
    row.buildMenus();
    QCOMPARE(row.songMenuNames()->actions().size(), 2);
    row.menuOperation(3);
    QCOMPARE(routes.albums, QList<qint64>{5000000001LL});
    auto hit = std::make_shared<TQSingleModel>();
    hit->albumId = 5000000003LL;
    TQSingleSongItem searchRow;
    searchRow.setSearchSingleSongModel(hit);
    // The album action works on a row whose menus were not built, and takes the album id from the
    // search hit.
    searchRow.menuOperation(3);
    QCOMPARE(routes.albums.last(), 5000000003LL);
}

using cwtest::rendered;

void TestHomePlay::serviceTextsShowAsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<img src=x><b>Blue</b> Train");
    // Qt reads a single "&" in an action's text as a shortcut mark and would swallow it in a menu,
    // while a tooltip may take "<b>" or "&amp;" for rich text. The three special rows cover these
    // cases.
    QTest::newRow("ampersands") << QStringLiteral("R&B & Soul");
    QTest::newRow("entity") << QStringLiteral("Tom &amp; Jerry");
    QTest::newRow("plain") << QStringLiteral("夜读");
}

// Titles and list names come from the service: tooltips and menus show them exactly.
void TestHomePlay::serviceTextsShowAsPlainText()
{
    QFETCH(QString, text);
    TQSingleSongItem row;
    row.setSingleModel(single(kAria, text));
    // The tooltip is compared as it is displayed, because its raw string may be escaped to keep
    // the markup visible.
    QCOMPARE(rendered(row.nameField()->toolTip()), text);
    TQAlbumItem tile;
    auto album = std::make_shared<TQLatesReleaseAlbumModel>();
    album->title = text;
    tile.setLastModel(album);
    QCOMPARE(rendered(tile.name()->toolTip()), text);
    auto list = std::make_shared<TQSongMenuModel>();
    list->songMenuName = text;
    routes.songLists = {list};
    row.buildMenus();
    // iconText() is the action's text with shortcut marks removed: "R&&B && Soul" in the menu
    // gives back "R&B & Soul".
    QCOMPARE(row.songMenuNames()->actions().value(0)->iconText(), text); // as the menu shows it
}

void TestHomePlay::addToSongList()
{
    // The lists must exist on both sides with matching ids and names: here in the service, which
    // saves the song, and below in the routes, which fill the menu.
    service.withContext([](ServiceContext &ctx) {
        ServiceUser &u = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue);
        u.playlists.append(OwnPlaylist{7000000001LL, QStringLiteral("一"), {}});
        u.playlists.append(OwnPlaylist{7000000002LL, QStringLiteral("二"), {}});
    });
    for (const auto &[id, name] : QList<std::pair<QString, QString>>{{"7000000001", "一"}, {"7000000002", "二"}}) {
        auto m = std::make_shared<TQSongMenuModel>();
        m->playlistId = id;
        m->songMenuName = name;
        routes.songLists << m;
    }
    auto hit = std::make_shared<TQSingleModel>();
    hit->indexId = kBlueTrain;
    TQSingleSongItem row;
    row.setSearchSingleSongModel(hit);
    row.buildMenus();
    // Picks the second list on purpose. Index 0 would also pass if the position were ignored and
    // the first list always taken.
    row.subMenuOperation(1);
    QTRY_COMPARE(service.requests("streaming/play/saveUserPlaylist").size(), 1);
    const QJsonObject sent = service.requests("streaming/play/saveUserPlaylist").first().content();
    QCOMPARE(sent.value("name").toString(), QStringLiteral("二"));
    QCOMPARE(sent.value("playlistId").toVariant().toLongLong(), 7000000002LL);
    // The ids travel as one text, and the search hit's indexId serves as the music id.
    QCOMPARE(sent.value("musicIds").toString(), QString::number(kBlueTrain));
}

void TestHomePlay::albumPlayAll()
{
    auto card = std::make_shared<TQLatesReleaseAlbumModel>();
    card->albumId = 5000000001LL; // beyond 32 bits
    TQAlbumItem tile;
    tile.setLastModel(card);
    // A song already in the queue shows that play-all replaces it: "keep" must be gone when the
    // album's three tracks arrive.
    TQPlayListInstance::sharedInstance()->addSongs({localFile("/tmp/keep.flac", "keep")}, 0, false);
    tile.playAllBtn();
    QTRY_COMPARE(queueTitles(), (QStringList{"Aria", "Variatio 1", "Variatio 2"}));
    const QJsonObject sent = service.requests("streaming/album/get_detail").first().content();
    QCOMPARE(sent.value("albumId").toString(), QStringLiteral("5000000001"));
    const auto first = TQPlayListInstance::sharedInstance()->songsArr().first();
    QCOMPARE(first->musicId, kAria);
    QCOMPARE(first->artist, QStringLiteral("Lin Qiao"));
    QVERIFY(first->url.isEmpty());
    // An album the service does not know leaves the queue as it was.
    card->albumId = 5999999999LL;
    tile.setLastModel(card);
    tile.playAllBtn();
    QTRY_COMPARE(service.requests("streaming/album/get_detail").size(), 2);
    // Without this wait the size check could run before the reply was handled, and would then pass
    // even if the reply emptied the queue.
    QTRY_COMPARE(TQTool::visibleSpinnerCount(), 0); // the reply was handled
    QCOMPARE(queueTitles().size(), 3);
}

void TestHomePlay::songListPlayAll_data()
{
    QTest::addColumn<QString>("holds");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("home list, 64-bit id") << "home" << 6000000001LL << QStringList{"Aria", "Variatio 1", "Variatio 2"};
    QTest::newRow("song-list card") << "card" << 6000000002LL << QStringList{"Blue Train", "Moment's Notice"};
    QTest::newRow("search hit by index id")
        << "search" << 6000000003LL << QStringList{"夜空中最亮的星", "一万次悲伤", "Blue Train"};
}

// The three tile models keep the list id in different fields: musiclistId for the home list and
// the card, indexId for the search hit. All must end up as musiclistId in the request.
void TestHomePlay::songListPlayAll()
{
    QFETCH(QString, holds);
    QFETCH(qint64, id);
    QFETCH(QStringList, titles);
    TQSongSheetItem tile;
    if (holds == "home") {
        auto m = std::make_shared<TQStreamingRecommendListModel>();
        m->musiclistId = id;
        tile.setAlbumModel(m);
    } else if (holds == "card") {
        auto m = std::make_shared<TQMusicMenuModel>();
        m->musiclistId = id;
        tile.setMusicModel(m);
    } else {
        auto m = std::make_shared<TQSongListSModel>();
        m->indexId = id;
        tile.setSearchModel(m);
    }
    tile.playAllBtn();
    QTRY_COMPARE(queueTitles(), titles);
    const QJsonObject sent = service.requests("streaming/musiclist/get_detail").first().content();
    QCOMPARE(sent.value("musiclistId").toVariant().toLongLong(), id);
    QCOMPARE(sent.value("categoryId").toInt(), 0);
    const auto first = TQPlayListInstance::sharedInstance()->songsArr().first();
    // The queued record takes the album's name from the reply, while the album id stays 0 and no
    // image is set.
    QVERIFY(!first->album.isEmpty());
    QCOMPARE(first->albumId, qint64(0));
    QVERIFY(first->image.isNull());
}

void TestHomePlay::singlesClickPlaysThroughService()
{
    TQSingleSongCell *cell = TQSingleSongCell::cellWithTableView(nullptr);
    // The cell is made without a parent, so nothing else deletes it. The test owns it here.
    std::unique_ptr<TQSingleSongCell> owner(cell);
    cell->resize(960, 486);
    QList<TQSingleMusicModelPtr> chartSongs;
    const QList<qint64> ids{3000000001, 3000000002, 3000000003, 3000000011, 3000000012, 3000000021};
    for (qint64 id : ids)
        chartSongs << single(id, QString::number(id));
    auto cat = std::make_shared<TQSingleMusicCategoryModel>();
    cat->categoryName = QStringLiteral("日榜·古典");
    cat->musiclists = chartSongs;
    // The second argument holds the three charts, each a list of categories. One day-chart
    // category is filled, so tab 1 shows these six songs and the other two charts stay empty.
    cell->setSingleSongs({single(kAria, "Aria")}, {{cat}, {}, {}});
    cell->singleSongSwitch(1);
    // A click on one row queues the whole list and makes the clicked song current. Index 4 is
    // 3000000012, the id looked for in the details request below.
    cell->musicList()->selectItem(4); // the fifth song
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    QCOMPARE(queue.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(queue.at(i)->musicId, ids.at(i));
        // The clicked row's list is queued without artists, although single() filled in the
        // subtitle. The play button in playReplacesQueue does pass it on.
        QCOMPARE(queue.at(i)->artist, QString());
    }
    QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(4));
    // The player asks the service for that track and its slices.
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests("streaming/play/get_segment_index").isEmpty(), 10000);
    const auto details = service.requests("streaming/music/get_detail");
    QVERIFY(!details.isEmpty());
    QCOMPARE(details.first().content().value("musicId").toVariant().toLongLong(), 3000000012LL);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayerVC::shared()->musicModel() != nullptr, 5000);
    // The rows were titled with their ids, so this name can come only from the service's details
    // and proves that the reply reached the player.
    QCOMPARE(TQPlayerVC::shared()->musicModel()->musicName, QStringLiteral("一万次悲伤"));
}

CW_TEST_MAIN(TestHomePlay)
#include "tst_homeplay.moc"
