// Replies far larger than the fixtures', in the real main window against the local service: a
// search page of 999 track hits (the page size the client asks for), pages of 9,990 hits on the
// other tabs and of 5,000 and 20,000 album hits (a service that sends more than asked), and an album of 20,000
// tracks opened from its tile. Each is measured: the main thread's longest hold while the reply is shown (its own,
// less the time it waited for a processor), reported against its aim and held to a bound a loaded
// machine keeps to, and the peak growth of the resident memory, reported against its aim (the
// in-process service building the reply counts too); the grids hold views only for what is in
// sight.
#include "LargeCatalogue.h"
#include "MainThreadHold.h"
#include "TestHome.h"
#include "helper_SearchFixture.h"
#include "helper_SearchWindow.h"

#include "album/TQAlbumDetailVC.h"
#include "album/TQDiscItem.h"
#include "controls/TQOptionalView.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "home/TQCollectionGrid.h"
#include "platform/TQProgressHUD.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchAritsVC.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchResultGrid.h"
#include "search/TQSearchSingleSongVC.h"
#include "search/TQSearchSonglistVC.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace searchwindow;
using namespace cwtest;

namespace {
constexpr qint64 kBigAlbum = 9000000001;
constexpr int kBigAlbumTracks = 20000;
constexpr int kHeapAlbums = 20000;
// Ten times the page the client asks for.
constexpr int kTenPages = 9990;
// What a step may cost in memory.
constexpr double kGrowthAimMB = 100;
// Views a grid may hold at once: a screenful and its margins, whatever the reply's size.
constexpr int kMostLive = 120;

void report(const char *what, const cwtest::HoldFigures &f)
{
    qInfo("%s: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f), peak memory growth %.1f MB "
          "(aim %.0f)",
          what, f.longestHoldMs, f.longestOwnHoldMs, kHoldAimMs, f.peakGrowthMB, kGrowthAimMB);
}

} // namespace

class TestLargeReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchPageOfManyHits_data();
    void searchPageOfManyHits();
    void albumOfTwentyThousandTracks();

private:
    LocalService service;
    SliceServer slices{nullptr};
    QStringList alerts;
};

void TestLargeReplies::initTestCase()
{
    QVERIFY(searchfixture::start(service, slices, &alerts));
    service.withContext([](ServiceContext &ctx) {
        QJsonArray more = LargeCatalogue::albums(9100000001, QStringLiteral("Heap"), kHeapAlbums);
        more.append(LargeCatalogue::album(kBigAlbum, QStringLiteral("Bulk"), kBigAlbumTracks, 2, 9200000001));
        ctx.catalogue.addAlbums(more);
        QJsonArray lists = ctx.catalogue.songlists();
        for (const QJsonValue &l : LargeCatalogue::songlists(9300000001, QStringLiteral("Pile"), kTenPages, 211, {}))
            lists.append(l);
        ctx.catalogue.setValue(QStringLiteral("songlists"), lists);
        QJsonArray artists = ctx.catalogue.array(QStringLiteral("artists"));
        for (const QJsonValue &a : LargeCatalogue::artists(8100000001, QStringLiteral("Crowd"), kTenPages))
            artists.append(a);
        ctx.catalogue.setValue(QStringLiteral("artists"), artists);
    });
    QVERIFY(showMainWindow());
}

void TestLargeReplies::init()
{
    service.resetState();
    service.clearFaults();
    searchfixture::logIn(service);
    service.clearRequests();
}

void TestLargeReplies::cleanup()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

void TestLargeReplies::searchPageOfManyHits_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("tab");
    QTest::addColumn<qint64>("servicePage"); // 0: the page size the client asks for
    QTest::addColumn<int>("hits");
    QTest::newRow("999 track hits") << "Bulk" << 1 << qint64(0) << 999;
    QTest::newRow("5,000 album hits") << "Heap" << 0 << qint64(5000) << 5000;
    QTest::newRow("9,990 track hits") << "Bulk" << 1 << qint64(kTenPages) << kTenPages;
    QTest::newRow("9,990 song-list hits") << "Pile" << 2 << qint64(kTenPages) << kTenPages;
    QTest::newRow("9,990 artist hits") << "Crowd" << 3 << qint64(kTenPages) << kTenPages;
    QTest::newRow("20,000 album hits") << "Heap" << 0 << qint64(20000) << 20000;
}

void TestLargeReplies::searchPageOfManyHits()
{
    QFETCH(QString, word);
    QFETCH(int, tab);
    QFETCH(qint64, servicePage);
    QFETCH(int, hits);
    service.withContext([servicePage](ServiceContext &ctx) { ctx.pageSize = servicePage; });
    TQSearchMainViewController *page = nullptr;
    auto resultsOf = [&page, tab]() -> TQSearchResultGrid * {
        if (!page)
            return nullptr;
        switch (tab) {
        case 0:
            return page->searchAlbumVC()->album();
        case 1:
            return page->singleSongVC()->musicList();
        case 2:
            return page->songListVC()->musicSheet();
        default:
            return page->artistVC()->artistsCollection();
        }
    };
    auto gridOf = [&resultsOf]() -> TQCollectionGrid * { return resultsOf() ? resultsOf()->grid() : nullptr; };
    // The replies come once the page is up, so what they cost is measured apart from opening it.
    service.setFault("streaming/es/search", ServiceFault::delay(1500));
    page = search(word, false);
    QVERIFY(page);
    if (tab != 0)
        page->optionView()->clickOptionalIndex(tab);
    QVERIFY(gridOf()->itemCount() == 0);
    const cwtest::HoldFigures f = cwtest::measureHold([] {}, settled([&] { return gridOf()->itemCount() == hits; }),
                                                      60000);
    report(QTest::currentDataTag(), f);
    QVERIFY(f.done);
    QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    TQCollectionGrid *grid = gridOf();
    QCOMPARE(grid->itemCount(), hits);
    QVERIFY(grid->liveItemCount() > 0);
    QVERIFY(grid->liveItemCount() <= kMostLive);

    // Scrolled to the end, the last hit is there and the grid still holds a screenful.
    QScrollArea *scroll = resultsOf()->scrollView();
    const cwtest::HoldFigures end =
        cwtest::measureHold([scroll] { scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum()); },
                            settled([] { return true; }, 100));
    report("scrolled to the end", end);
    QVERIFY2(end.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(end.longestOwnHoldMs)));
    QVERIFY(grid->liveItemCount() <= kMostLive);
    QWidget *last = grid->itemAt(hits - 1);
    const QRect shown(last->mapTo(scroll->viewport(), QPoint()), last->size());
    QVERIFY(scroll->viewport()->rect().intersects(shown));
}

void TestLargeReplies::albumOfTwentyThousandTracks()
{
    // Opened as its tile opens it; the reply comes once the page is up.
    service.setFault("streaming/album/get_detail", ServiceFault::delay(1500));
    auto opened = std::make_shared<TQAlbumDetailVC>();
    opened->setAlbumId(kBigAlbum);
    TQInterfaceSkipManager::shared()->insertAboverVC(opened);
    TQAlbumDetailVC *album = opened.get();
    QTRY_VERIFY(album->view()->isVisible());
    QVERIFY(!album->albumModel());
    auto rowsShown = [&album] {
        if (!album || !album->albumModel())
            return false;
        auto *disc = qobject_cast<TQDiscItem *>(album->itemAt(0));
        return disc && disc->rows()->itemCount() == kBigAlbumTracks / 2;
    };
    const cwtest::HoldFigures f = cwtest::measureHold([] {}, settled(rowsShown), 60000);
    report("album of 20,000 tracks", f);
    QVERIFY(f.done);
    QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    QCOMPARE(album->albumId(), kBigAlbum);
    QCOMPARE(album->numberOfItems(), 2);
    auto *first = qobject_cast<TQDiscItem *>(album->itemAt(0));
    auto *second = qobject_cast<TQDiscItem *>(album->itemAt(1));
    QVERIFY(first->rows()->liveItemCount() > 0);
    QVERIFY(first->rows()->liveItemCount() <= kMostLive);
    QCOMPARE(second->rows()->liveItemCount(), 0); // far out of sight

    // To the end of the page: the second disc's last rows come into sight, the first's go.
    QScrollBar *bar = album->scrollView()->verticalScrollBar();
    const cwtest::HoldFigures end = cwtest::measureHold([bar] { bar->setValue(bar->maximum()); },
                                                        settled([] { return true; }, 100));
    report("album scrolled to the end", end);
    QVERIFY2(end.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(end.longestOwnHoldMs)));
    QCOMPARE(first->rows()->liveItemCount(), 0);
    QVERIFY(second->rows()->liveItemCount() > 0);
    QVERIFY(second->rows()->liveItemCount() <= kMostLive);
    TQAlbumDetailSIngleItem *lastRow = second->rowAt(kBigAlbumTracks / 2 - 1);
    QCOMPARE(lastRow->musicListModel()->musicName, QStringLiteral("Bulk %1").arg(kBigAlbumTracks));
    QVERIFY(album->scrollView()->viewport()->rect().intersects(
        QRect(lastRow->mapTo(album->scrollView()->viewport(), QPoint()), lastRow->size())));
}

CW_TEST_MAIN(TestLargeReplies)
#include "tst_largereplies.moc"
