// The result page and its four tabs against the local service: the four searches, the tabs,
// filters (the latest one wins), opening an album, playing a track, song lists and artists.
#include "NetworkWatch.h"
#include "QuietLines.h"
#include "TestHome.h"
#include "TraceCapture.h"
#include "helper_SearchFixture.h"

#include "album/TQAlbumDetailVC.h"
#include "catalogue/TQFilterAndSortVC.h"
#include "controls/TQOptionalView.h"
#include "controls/TQPageRoutes.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchAritsVC.h"
#include "search/TQSearchArtistAlbumsView.h"
#include "search/TQSearchArtistItem.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchResultGrid.h"
#include "search/TQSearchSingleSongVC.h"
#include "search/TQSearchSonglistVC.h"
#include "songlists/TQSongMenuDetailVC.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Drives whole result pages against a local service and checks both what they show and what they
// send. The service starts once; before each case init() resets it, logs in and empties the
// request log, and cleanup() closes the opened pages and waits for requests still under way. A
// case builds its page with page(), which sends the searches, then clicks tabs, tiles or rows and
// compares the models with the logged requests. Player, play queue, page stack and page routes are
// shared by the whole process, so cases compare with values noted beforehand or put things back
// themselves.
class TestSearchResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fourSearchesAtOnceAndTabsSwitchWithoutRequests();
    void albumTabOpensAlbumOncePerSelection();
    void filterSearchesAndTheLatestWins();
    void trackResultPlays();
    void trackWithoutPermittedQualityLeavesTheBar();
    void quickClicksPlayTheLastClickedTrack();
    void songListTabOpensTheClickedList();
    void artistOpensAPageWithTheArtistsAlbums();
    void failedSearchKeepsResults();

private:
    std::unique_ptr<TQSearchMainViewController> page(const QString &word);
    // Reads the service's log anew on each call, so it can be polled inside QTRY_COMPARE; it
    // covers what has arrived since the last clearRequests().
    QList<QJsonObject> searches() const { return searchfixture::contents(service, "streaming/es/search"); }
    // Null when no page is open or the top one is of another type. The pointer is borrowed from
    // the page stack and must not be used after the pages are removed.
    template <class T> T *topPage() const
    {
        const auto &up = TQInterfaceSkipManager::shared()->upVcs();
        return up.isEmpty() ? nullptr : dynamic_cast<T *>(up.last().get());
    }

    LocalService service;
    SliceServer slices{nullptr};
    // Texts of the alerts raised by the application. start() receives the address of this list, so
    // it is emptied between cases and never replaced.
    QStringList alerts;
    std::unique_ptr<cwtest::NetworkWatch> net; // what the running case sent
};

void TestSearchResults::initTestCase()
{
    QVERIFY(searchfixture::start(service, slices, &alerts));
}

void TestSearchResults::init()
{
    service.resetState();
    searchfixture::logIn(service);
    // failedSearchKeepsResults ends with its fault still set; without this the next case would
    // start with failing searches.
    service.clearFaults();
    // Comes after the login, so that nothing the login sends is counted as the case's own request.
    service.clearRequests();
    alerts.clear();
    net = std::make_unique<cwtest::NetworkWatch>();
}

void TestSearchResults::cleanup()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    // A case may end with some of its page's searches still on the way; they must not reach the
    // service after the next case has cleared its log.
    QVERIFY(net->waitAllDelivered());
    net.reset();
}

// The caller owns the page and the searches start in its constructor. The fixed size gives the
// grids a definite width, on which the row width in trackResultPlays depends.
std::unique_ptr<TQSearchMainViewController> TestSearchResults::page(const QString &word)
{
    auto p = std::make_unique<TQSearchMainViewController>(word);
    p->view()->resize(1000, 600);
    return p;
}

void TestSearchResults::fourSearchesAtOnceAndTabsSwitchWithoutRequests()
{
    auto p = page(QStringLiteral("Lin"));
    // All four go out while the page is made (they may reach the service in any order).
    QTRY_COMPARE(searches().size(), 4);
    QList<QJsonObject> sent = searches();
    QStringList types;
    for (const QJsonObject &c : sent) {
        types << c.value("type").toString();
        // QJsonObject::keys() is sorted, so the expected list is alphabetical; one field too many
        // or too few fails here.
        QCOMPARE(c.keys(), (QStringList{"bitRate", "brandId", "format", "grade", "keyword", "pageNo", "pageSize",
                                        "type", "typeId"}));
        QCOMPARE(c.value("keyword"), QJsonValue("Lin"));
        QCOMPARE(c.value("pageSize"), QJsonValue(999));
        QCOMPARE(c.value("pageNo"), QJsonValue(0));
        for (const char *k : {"grade", "format", "bitRate", "typeId", "brandId"})
            QCOMPARE(c.value(k), QJsonValue(""));
    }
    // Sorted because the arrival order is open; the comparison then proves one search of each
    // type.
    types.sort();
    QCOMPARE(types, (QStringList{"album", "artist", "songlist", "track"}));
    // The order of the titles is the order of views(): index 0 is the album tab and index 3 the
    // artist tab.
    QCOMPARE(p->optionView()->menuTitles(), (QStringList{"专辑", "单曲", "歌单", "艺术家"}));
    QCOMPARE(p->views().size(), 4);
    QCOMPARE(p->frontView(), p->views().at(0));
    QTRY_COMPARE(p->artistVC()->items().size(), 1);
    QTRY_COMPARE(p->searchAlbumVC()->newestModels().size(), 1);

    // Hides the member of the same name and counts from here on, which leaves out the page's own
    // four searches. Switching tabs has to add none.
    cwtest::NetworkWatch net;
    p->optionView()->clickOptionalIndex(3);
    QCOMPARE(p->frontView(), p->views().at(3));
    p->optionView()->clickOptionalIndex(0);
    QCOMPARE(p->frontView(), p->views().at(0));
    QCOMPARE(p->searchAlbumVC()->newestModels().size(), 1);
    QCOMPARE(net.sentToAny(), 0);
}

void TestSearchResults::albumTabOpensAlbumOncePerSelection()
{
    auto p = page(QStringLiteral("Goldberg"));
    TQSearchAlbumVC *tab = p->searchAlbumVC();
    // wait() needs an emission that comes after it starts, so the spy is made before the event
    // loop gets a chance to deliver the reply.
    QSignalSpy arrived(tab, &TQSearchTabVC::resultsChanged);
    QVERIFY(arrived.wait());
    QCOMPARE(tab->newestModels().size(), 1);
    QCOMPARE(tab->newestModels().first()->indexId, 5000000001LL);
    TQCollectionGrid *grid = tab->album()->grid();
    QCOMPARE(grid->itemCount(), 1);
    QCOMPARE(grid->itemSize(), QSize(129, 210));
    QVERIFY(qobject_cast<TQAlbumItem *>(grid->itemAt(0)));

    QTest::mouseClick(grid->itemAt(0), Qt::LeftButton);
    // No wait is needed: the click opens the album page before mouseClick() returns.
    auto *album = topPage<TQAlbumDetailVC>();
    QVERIFY(album);
    QCOMPARE(album->albumId(), 5000000001LL);
    // The tile stays selected: a second click opens nothing.
    QTest::mouseClick(grid->itemAt(0), Qt::LeftButton);
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 1);
}

void TestSearchResults::filterSearchesAndTheLatestWins()
{
    auto p = page(QStringLiteral("i"));
    // The page's own four searches are all in before the count starts afresh.
    QTRY_COMPARE(searches().size(), 4);
    // Albums and singles go through the same round. The casts give the list one element type,
    // which a braced list in a range-for needs.
    for (TQSearchTabVC *tab :
         {static_cast<TQSearchTabVC *>(p->searchAlbumVC()), static_cast<TQSearchTabVC *>(p->singleSongVC())}) {
        QTRY_VERIFY(!p->searchAlbumVC()->newestModels().isEmpty());
        service.clearRequests();
        cwtest::TraceCapture log(true);
        // A filter whose reply is held back, then a reset answered at once.
        service.setFault("streaming/es/search", ServiceFault::delay(800));
        tab->gridFilter("100", "24bit/96kHz", "FLAC", "301", "hot");
        // The fault may be lifted only once the service has the filter's request; lifted sooner,
        // that request could be answered without delay and no late reply would exist to drop.
        QTRY_COMPARE(searches().size(), 1);
        service.clearFaults();
        tab->gridFilter("", "", "", "", "");
        // Waits for the held reply to come in and be discarded. Checking the results before that
        // would prove nothing, since the old reply could still overwrite them.
        QTRY_COMPARE_WITH_TIMEOUT(log.count("reply of an earlier search dropped"), 1, 5000);
        const QList<QJsonObject> sent = searches();
        QCOMPARE(sent.size(), 2);
        // The arguments of gridFilter() arrive as grade, bitRate, format and brandId. The fifth,
        // "hot", is not sent: typeId stays empty and there is no orderBy.
        QCOMPARE(sent.at(0).value("grade"), QJsonValue("100"));
        QCOMPARE(sent.at(0).value("bitRate"), QJsonValue("24bit/96kHz"));
        QCOMPARE(sent.at(0).value("format"), QJsonValue("FLAC"));
        QCOMPARE(sent.at(0).value("brandId"), QJsonValue("301"));
        QCOMPARE(sent.at(0).value("typeId"), QJsonValue(""));
        QVERIFY(!sent.at(0).contains("orderBy"));
        for (const char *k : {"grade", "format", "bitRate", "typeId", "brandId"})
            QCOMPARE(sent.at(1).value(k), QJsonValue(""));
        QCOMPARE(sent.at(1).value("keyword"), QJsonValue("i"));
    }
    // The reset's results stand: albums of every grade matching "i".
    QCOMPARE(p->searchAlbumVC()->newestModels().size(), 2);
    QVERIFY(p->singleSongVC()->singleSongs().size() > 1);

    // A filter alone narrows the grid.
    p->searchAlbumVC()->gridFilter("100", "", "", "", "");
    // The reset left two albums and grade "100" keeps one, so this wait cannot pass on the earlier
    // results.
    QTRY_COMPARE(p->searchAlbumVC()->newestModels().size(), 1);
    QCOMPARE(p->searchAlbumVC()->newestModels().first()->indexId, 5000000001LL);
}

void TestSearchResults::trackResultPlays()
{
    auto p = page(QStringLiteral("Blue Train"));
    TQSearchSingleSongVC *tab = p->singleSongVC();
    QTRY_VERIFY(!tab->singleSongs().isEmpty());
    // The row is looked up by id because the search may find more than this track and its place in
    // the list is not fixed; -1 means it was not found.
    int row = -1;
    for (int i = 0; i < tab->singleSongs().size(); ++i)
        if (tab->singleSongs().at(i)->indexId == 3000000021LL)
            row = i;
    QVERIFY(row >= 0);
    TQCollectionGrid *grid = tab->musicList()->grid();
    // 960 wide where the page has room for that beside the filter strip, else as wide as leaves
    // the strip free.
    const int room = tab->view()->width() - TQFilterAndSortVC::kStripWidth;
    QCOMPARE(grid->itemSize(), QSize(qMin(960, room), 60));
    QVERIFY(qobject_cast<TQSingleSongItem *>(grid->itemAt(row)));
    // Earlier cases may have left songs in the shared queue, so its length is compared with this
    // value and not with zero.
    const int queued = TQPlayListInstance::sharedInstance()->songsArr().size();

    // On the virtual clock the track may be played out before a wait returns: note that it played.
    bool played = false;
    // Context object of the connection. It is destroyed before played, which ends the connection,
    // so the shared player can't write to a dead local after the case.
    QObject recording;
    connect(TQPlayerVC::shared()->player(), &QXAudioEngine::statusChanged, &recording,
            [&played](quint64 s) { played = played || s == quint64(TQPlayerStatusPlaying); });
    QSignalSpy handled(tab, &TQSearchSingleSongVC::songDetailHandled);
    QTest::mouseClick(grid->itemAt(row), Qt::LeftButton);
    QVERIFY(handled.wait());
    // The signal carries the track's id and then whether the track was handed on to play.
    QCOMPARE(handled.first().at(1).toBool(), true);
    const QList<QJsonObject> details = searchfixture::contents(service, "streaming/music/get_detail");
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().value("musicId"), QJsonValue("3000000021"));
    // Playing: the slice index is asked for and the bar shows the track.
    QTRY_VERIFY(!service.requests("streaming/play/get_segment_index").isEmpty());
    QCOMPARE(TQPlayerVC::shared()->bar().songName, QStringLiteral("Blue Train"));
    QTRY_VERIFY(played);
    // Playing a hit leaves the length of the queue in memory as it was, although the saved queue
    // checked below holds the track.
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), queued);
    QVERIFY(alerts.isEmpty());
    // The saved queue holds it, so a restart brings the queue back with it.
    const TQStreamingplayModelsModelPtr quality = TQPlayerVC::shared()->musicModel()->playableQuality();
    QVERIFY(quality);
    QStringList saved;
    // Saved entries are matched by the id of the quality being played, not by the id of the track.
    // Collecting each match makes a duplicate show up: two entries would give two titles.
    for (const TQLocalMusicModelPtr &entry : TQPlayListDB::GetAllPlayLists())
        if (entry->musicId == quality->musicId)
            saved << entry->title;
    QCOMPARE(saved, QStringList{QStringLiteral("Blue Train")});
}

void TestSearchResults::trackWithoutPermittedQualityLeavesTheBar()
{
    // Whatever the bar showed last stays.
    const QString shown = TQPlayerVC::shared()->bar().songName;
    // Kept as a pointer, so the later comparison asks for the very same object in the player and
    // not merely for an equal track.
    const TQStreamingMusicModelPtr current = TQPlayerVC::shared()->musicModel();
    // "Variatio 1" has only a member's quality; this user has none.
    const int saved = int(TQPlayListDB::GetAllPlayLists().size());
    auto p = page(QStringLiteral("Variatio 1"));
    TQSearchSingleSongVC *tab = p->singleSongVC();
    QTRY_COMPARE(tab->singleSongs().size(), 1);
    QSignalSpy handled(tab, &TQSearchSingleSongVC::songDetailHandled);
    cwtest::NetworkWatch net;
    QTest::mouseClick(tab->musicList()->grid()->itemAt(0), Qt::LeftButton);
    QVERIFY(handled.wait());
    // The detail did arrive and was handled, but false says that nothing was played. The checks
    // that follow rely on this signal having come first.
    QCOMPARE(handled.first().at(1).toBool(), false);
    QCOMPARE(alerts, QStringList{"请升级会员等级"});
    QCOMPARE(TQPlayerVC::shared()->bar().songName, shown);
    QCOMPARE(TQPlayerVC::shared()->musicModel(), current);
    QCOMPARE(net.sent("streaming/play/get_segment_index"), 0);
    QCOMPARE(int(TQPlayListDB::GetAllPlayLists().size()), saved);
}

// The first click's detail is held for 800 ms while the second is answered at once, so the replies
// come in reverse order. The track clicked last must win, and the late reply must be dropped.
void TestSearchResults::quickClicksPlayTheLastClickedTrack()
{
    auto p = page(QStringLiteral("Harbour"));
    TQSearchSingleSongVC *tab = p->singleSongVC();
    QTRY_VERIFY(tab->singleSongs().size() >= 2);
    cwtest::TraceCapture log(true);
    service.setFault("streaming/music/get_detail", ServiceFault::delay(800));
    tab->musicList()->click(0);
    // As with the filters, the first request has to reach the service before the fault is lifted,
    // or it would not be held back.
    QTRY_COMPARE(service.requests("streaming/music/get_detail").size(), 1);
    service.clearFaults();
    // Made after the first click and before the second, so the first entry should already belong
    // to the second track.
    QSignalSpy handled(tab, &TQSearchSingleSongVC::songDetailHandled);
    tab->musicList()->click(1);
    QVERIFY(handled.wait());
    QCOMPARE(handled.first().at(0).toLongLong(), tab->singleSongs().at(1)->indexId);
    QTRY_COMPARE_WITH_TIMEOUT(log.count("another track was clicked since"), 1, 5000);
    // Checked only after the late reply was logged as dropped: a dropped reply must not emit the
    // signal.
    QCOMPARE(handled.size(), 1);
    // The player is shared, and a track left running would play on into the next case.
    TQPlayerVC::shared()->stopPlayNow();
}

void TestSearchResults::songListTabOpensTheClickedList()
{
    auto p = page(QStringLiteral("巴赫"));
    TQSearchSonglistVC *tab = p->songListVC();
    QTRY_COMPARE(tab->items().size(), 1);
    // Not the large window: the small tiles, kept whatever happens later.
    QCOMPARE(tab->musicSheet()->grid()->itemSize(), QSize(204, 204));
    // Pages are counted against this value: the first click adds one, and the second click on the
    // same tile adds none.
    const auto pagesBefore = TQInterfaceSkipManager::shared()->upVcs().size();
    tab->musicSheet()->click(0);
    QVERIFY(topPage<TQSongMenuDetailVC>());
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), pagesBefore + 1);
    QTRY_COMPARE(service.requests("streaming/musiclist/get_detail").size(), 1);
    // Going through QVariant accepts the id as a JSON number or as a string, so the check is on
    // the value and not on its form.
    QCOMPARE(service.requests("streaming/musiclist/get_detail")
                 .first()
                 .content()
                 .value("musiclistId")
                 .toVariant()
                 .toLongLong(),
             6000000001LL);
    tab->musicSheet()->click(0);
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), pagesBefore + 1);
}

void TestSearchResults::artistOpensAPageWithTheArtistsAlbums()
{
    QList<TQArtistSModelPtr> routed;
    // Takes the place of the main window's route: notes the hit and moves the content onto a plain
    // page. The lambda refers to the local list, so the route must not stay set beyond this case.
    TQPageRoutes::shared().artistPage = [&routed](const TQArtistSModelPtr &hit, QWidget *content) {
        routed << hit;
        auto page = std::make_shared<NSViewController>();
        content->setParent(page->view());
        return page;
    };
    auto p = page(QStringLiteral("lin"));
    TQSearchAritsVC *tab = p->artistVC();
    QTRY_COMPARE(tab->items().size(), 1);
    TQCollectionGrid *grid = tab->artistsCollection()->grid();
    QCOMPARE(grid->itemSize(), QSize(121, 170));
    auto *tile = qobject_cast<TQSearchArtistItem *>(grid->itemAt(0));
    QVERIFY(tile);
    // The plain name, not the marked one.
    QCOMPARE(tile->nameLb()->stringValue(), QStringLiteral("Lin Qiao"));

    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(routed.size(), 1);
    QCOMPARE(routed.first()->indexId, 8000000001LL);
    NSViewController *artistPage = topPage<NSViewController>();
    QVERIFY(artistPage);
    // Found because the route made the content a child of the page's view.
    auto *content = artistPage->view()->findChild<TQSearchArtistAlbumsView *>();
    QVERIFY(content);
    QCOMPARE(content->albumName()->stringValue(), QStringLiteral("Lin Qiao"));
    QTRY_COMPARE(content->albums().size(), 1);
    QCOMPARE(content->albums().first()->name, QStringLiteral("Goldberg Variations"));
    // The artist's albums come from a new search for the plain name "Lin Qiao", not for the typed
    // "lin". Having waited for the albums ensures that this request is already in the log.
    QCOMPARE(searches().last().value("keyword"), QJsonValue("Lin Qiao"));
    // The route above gives the content no layout, so it gets its size by hand before its grid is
    // clicked.
    content->resize(1000, 600);
    content->artistDetail()->click(0);
    QCOMPARE(topPage<TQAlbumDetailVC>()->albumId(), 5000000001LL);

    // Without the window's route the search shows the same content on a page of its own.
    TQPageRoutes::shared().artistPage = nullptr;
    // With the earlier pages gone, the page found at the end can only be the one the search made
    // itself.
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    // The same tile was clicked above, and in the other tabs a tile that stays selected opens
    // nothing more; the list is loaded afresh before the tile is clicked again.
    tab->artistsCollection()->reloadData();
    tab->artistsCollection()->click(0);
    QVERIFY(topPage<NSViewController>()->view()->findChild<TQSearchArtistAlbumsView *>());
}

void TestSearchResults::failedSearchKeepsResults()
{
    auto p = page(QStringLiteral("Goldberg"));
    QTRY_COMPARE(p->searchAlbumVC()->newestModels().size(), 1);
    // Set only after the first results are in, so the search that fails is the filter's and there
    // is something to keep.
    service.setFault("streaming/es/search", ServiceFault::status(500));
    QSignalSpy changed(p->searchAlbumVC(), &TQSearchTabVC::resultsChanged);
    cwtest::QuietLines searchLines({"cw.search"});
    cwtest::TraceCapture log(false);
    p->searchAlbumVC()->gridFilter("200", "", "", "", "");
    // A failed search announces no change, so the trace line is what the case waits for. Only then
    // does it mean something that the spy is empty and the one album is still there.
    QTRY_COMPARE(log.count("album search failed"), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(p->searchAlbumVC()->newestModels().size(), 1);
}

CW_TEST_MAIN(TestSearchResults)
#include "tst_searchresults.moc"
