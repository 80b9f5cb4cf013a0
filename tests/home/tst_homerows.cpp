// The home rows on their own: header parts and tabs, the singles row's tabs and categories,
// paging bounds of the albums and song-list rows, the carousels' wrap-around and the album tile.
#include "TestHome.h"
#include "WindowPointer.h"
#include "helper_HomeFixture.h"

#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQAlbumCell.h"
#include "home/TQAlbumItem.h"
#include "home/TQCarouselCell.h"
#include "home/TQCommonCell.h"
#include "home/TQRecommendMoreVC.h"
#include "home/TQSingleRankItem.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSongSheetCell.h"
#include "home/TQThreeBannerCell.h"
#include "platform/NSNotificationCenter.h"

#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>

using namespace homefixture;

namespace {
// The title is free to choose, and the tests recognise songs by it. The artist text comes from the
// id.
TQSingleMusicModelPtr song(qint64 id, const QString &title)
{
    auto m = std::make_shared<TQSingleMusicModel>();
    m->musicId = id;
    m->title = title;
    m->subTitle = QStringLiteral("artist %1").arg(id);
    return m;
}

// Makes one category per name, each with seven tracks. The id is base + category * 100 + track and
// the title "<name>-<track>": with base 20000 and the names w1, w2, w3, the first track of the
// third category is 20200, "w3-0". Bases must lie far enough apart to keep the ids of two charts
// distinct.
QList<TQSingleMusicCategoryModelPtr> chart(const QStringList &names, qint64 base)
{
    QList<TQSingleMusicCategoryModelPtr> out;
    for (int c = 0; c < names.size(); ++c) {
        auto cat = std::make_shared<TQSingleMusicCategoryModel>();
        cat->categoryName = names.at(c);
        QList<TQSingleMusicModelPtr> tracks;
        for (int i = 0; i < 7; ++i)
            tracks << song(base + c * 100 + i, QStringLiteral("%1-%2").arg(names.at(c)).arg(i));
        cat->musiclists = tracks;
        out << cat;
    }
    return out;
}

// n album cards of either kind, ids from `base`, titles "<prefix><i>".
template <class M> QList<std::shared_ptr<M>> albums(int n, qint64 base, const QString &prefix)
{
    QList<std::shared_ptr<M>> out;
    for (int i = 0; i < n; ++i) {
        auto a = std::make_shared<M>();
        a->albumId = base + i;
        a->title = prefix + QString::number(i);
        // One template serves both album models, and the date is set where the type has such a
        // field. The first tab's title is built from it, so the tests expect "2024-03-01" there.
        if constexpr (requires { a->releaseTime; })
            a->releaseTime = QStringLiteral("2024-03-01");
        out << a;
    }
    return out;
}

// Newest albums, with ids from 5000000000 and titles L0, L1 and so on. The different letter and id
// range of recommended() show which tab a tile came from.
QList<TQLatesReleaseAlbumModelPtr> latest(int n)
{
    return albums<TQLatesReleaseAlbumModel>(n, 5000000000LL, QStringLiteral("L"));
}

QList<TQRecommendedAlbummodelModelPtr> recommended(int n)
{
    return albums<TQRecommendedAlbummodelModel>(n, 7000000000LL, QStringLiteral("R"));
}

QList<TQStreamingRecommendListModelPtr> lists(int n)
{
    QList<TQStreamingRecommendListModelPtr> out;
    for (int i = 0; i < n; ++i) {
        auto l = std::make_shared<TQStreamingRecommendListModel>();
        l->musiclistId = 6000000000LL + i;
        l->title = QStringLiteral("list %1").arg(i);
        out << l;
    }
    return out;
}

// Reads the titles from the tiles themselves and not from the models, so it shows what the grid
// really holds. Items of another type are left out.
QStringList shownTitles(TQCollectionGrid *grid)
{
    QStringList out;
    for (int i = 0; i < grid->itemCount(); ++i) {
        if (auto *tile = qobject_cast<TQAlbumItem *>(grid->itemAt(i)))
            out << tile->name()->stringValue();
        else if (auto *row = qobject_cast<TQTrackRowItem *>(grid->itemAt(i)))
            out << row->name()->stringValue();
    }
    return out;
}

// Makes a cell without a parent, owned by the caller. The size is set before show(), so the first
// layout already has it.
template <class Cell> std::unique_ptr<Cell> makeCell(int width, int height)
{
    std::unique_ptr<Cell> cell(Cell::cellWithTableView(nullptr));
    cell->resize(width, height);
    cell->show(); // a hidden widget gets its resize only when shown
    return cell;
}
} // namespace

// Each test builds one row with made-up models, calls the slots its buttons and tabs call, and
// reads the grid, header or carousel back. Clicks that leave the row end in `routes` or `opened`,
// where the tests look for ids and links. The layout depends on the width of the main window, so a
// test that needs the large one resizes `window` and mostly posts InfoNotification to make an
// existing cell lay itself out again.
class TestHomeRows : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices calls this by its name as text, so it must stay a slot with one QUrl
    // argument and be renamed together with the strings in initTestCase().
    void openedUrl(const QUrl &url) { opened << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void filterBar();
    void headerGeometry_data();
    void headerGeometry();
    void headerDropdown();

    void singlesTabs();
    void singlesDataAgainKeepsTab();
    void singlesRowsAndMore();

    void albumPaging_data();
    void albumPaging();
    void albumTabsAndNewData();
    void albumMoreOpensPage();
    void albumTileClick();
    void albumTabsStayInReach_data();
    void albumTabsStayInReach();

    void songSheetPaging_data();
    void songSheetPaging();

    void carouselWrap_data();
    void carouselWrap();
    void carouselTimerTurns();
    void carouselUnseenMovesAtOnce();
    void bannerClicks_data();
    void bannerClicks();

    void albumTileBadges_data();
    void albumTileBadges();
    void albumTileReuse();
    void albumTileSelectState();
    void columnRow();
    void greyBoxesAreDrawn_data();
    void greyBoxesAreDrawn();
    void categoryNameStopsBeforeTheArrow();

private:
    Routes routes;
    QList<QUrl> opened;
    // The main window whose width chooses between the normal and the large layout. init() replaces
    // it, so a resize does not carry over to the next test.
    std::unique_ptr<QWidget> window;
};

void TestHomeRows::initTestCase()
{
    routes.install();
    QDesktopServices::setUrlHandler("http", this, "openedUrl");
    QDesktopServices::setUrlHandler("https", this, "openedUrl");
    // The script scheme is caught too. If a banner let such a link through, it would show up in
    // `opened` and fail bannerClicks.
    QDesktopServices::setUrlHandler("javascript", this, "openedUrl");
}

void TestHomeRows::init()
{
    routes.clear();
    opened.clear();
    // 1192 gives the normal layout. Tests of the large layout resize to 1800.
    window = mainWindowOfWidth(1192);
}

void TestHomeRows::cleanup()
{
    // The popover and the opened pages belong to shared managers and would otherwise still be
    // there when the next test looks for them.
    TQPopoverManager::shared()->hidePopover();
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

void TestHomeRows::filterBar()
{
    // Notes the reported tab indexes. It is declared before the bar, so it is destroyed after it
    // and the bar's delegate stays valid throughout.
    struct Owner : TQSwitchFilterDelegate
    {
        QList<qint64> got;
        void switchFilter(qint64 i) override { got << i; }
    } owner;
    std::unique_ptr<TQFilterAlbumView> bar(TQFilterAlbumView::FilterAlbumView({"日榜单", "周榜单", "月榜单"}));
    bar->setDelegate(&owner);
    bar->resize(400, 24);
    QCOMPARE(bar->filteBtns().size(), 3);
    // There is a separator for every tab, and the one after the last tab is hidden. isVisibleTo()
    // works here although the bar was never shown.
    QVERIFY(bar->separators().at(0)->isVisibleTo(bar.get()));
    QVERIFY(!bar->separators().at(2)->isVisibleTo(bar.get()));
    QVERIFY(bar->filteBtns().at(0)->selected());
    // tab, 14, line, 14, tab
    QCOMPARE(bar->separators().at(0)->x(), bar->filteBtns().at(0)->geometry().right() + 1 + 14);
    QCOMPARE(bar->filteBtns().at(1)->x(), bar->separators().at(0)->x() + 1 + 14);
    bar->filterClick(bar->filteBtns().at(2));
    QCOMPARE(owner.got, QList<qint64>{2});
    QVERIFY(!bar->filteBtns().at(0)->selected());
    QVERIFY(bar->filteBtns().at(2)->selected());
    QCOMPARE(bar->filteBtns().at(0)->titleColor(), TQButton::greyColor());
    // A click on the tab already selected is reported again; the bar does not filter repeats.
    bar->filterClick(bar->filteBtns().at(2));
    QCOMPARE(owner.got, (QList<qint64>{2, 2}));
    // An empty list of names still gives a bar, just one without tabs.
    std::unique_ptr<TQFilterAlbumView> none(TQFilterAlbumView::FilterAlbumView({}));
    QVERIFY(none->filteBtns().isEmpty());
}

void TestHomeRows::headerGeometry_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("nextRight"); // -1: arrows measured from "更多"
    // Without a "更多" button the next arrow ends 32 before the right edge: 1000 - 32 = 968.
    QTest::newRow("arrows alone") << QList<int>{0} << 1000 - 32;
    QTest::newRow("arrows with more") << QList<int>{0, 4} << -1;
    QTest::newRow("albums row parts") << QList<int>{0, 1, 4} << -1;
}

// Checks distances between neighbouring parts, so the numbers hold whatever width the font gives
// the texts.
void TestHomeRows::headerGeometry()
{
    QFETCH(QList<int>, types);
    QFETCH(int, nextRight);
    TQCollectionHeader header;
    header.resize(1000, 44);
    header.setTitleString("单曲");
    header.setColumns({"a", "b"});
    header.setTypes(types);
    const int right = header.nextButton()->geometry().right() + 1;
    if (nextRight < 0)
        QCOMPARE(right, header.moreButton()->x() - 16);
    else
        QCOMPARE(right, nextRight);
    QCOMPARE(header.previousButton()->geometry().right() + 1, header.nextButton()->x() - 12);
    // The width is kept to show that a longer title widens its field. The tab bar's box must then
    // move along, staying 50 behind the title's width.
    const int titleWidth = header.title()->width();
    header.setTitleString("一个更长的标题");
    QVERIFY(header.title()->width() > titleWidth);
    // A header whose types bring no tab bar skips the check.
    if (header.tabBar())
        QCOMPARE(header.tabBar()->parentWidget()->x(), header.title()->width() + 50);
}

// Tab 0 is the recommended list, which has neither categories nor a "更多" button here. On the chart
// tabs both appear, and going back to tab 0 hides them again.
void TestHomeRows::headerDropdown()
{
    struct Row : TQSongSheetMoveDelegate
    {
        QList<qint64> tabs, filters;
        void songSheetPrevious(bool) override {}
        void singleSongSwitch(qint64 i) override { tabs << i; }
        void singleSongFilter(qint64 i) override { filters << i; }
        void songSheetMore() override {}
    } row;
    TQCollectionHeader header;
    header.resize(1000, 44);
    header.setDelegate(&row);
    header.setColumns({"推荐", "日榜单", "周榜单", "月榜单"});
    header.setTypes({4, 2});
    header.setIsHideMore(true);
    // isVisible() is true only for a widget whose whole parent chain is shown, so the header
    // itself has to be shown before the checks below.
    header.show();
    QVERIFY(!header.categoryBox()->isVisible());
    QCOMPARE(header.cateTitle()->stringValue(), QStringLiteral("古典"));
    header.tabBar()->filterClick(header.tabBar()->filteBtns().at(1));
    QCOMPARE(row.tabs, QList<qint64>{1});
    QVERIFY(header.categoryBox()->isVisible());
    QVERIFY(header.moreButton()->isVisible());
    // New filters select their first entry at once, so the name changes from the initial "古典" to
    // "a" without a pick.
    header.setFilters({"a", "b", "c", "d"});
    QCOMPARE(header.cateTitle()->stringValue(), QStringLiteral("a"));
    header.pickFilter(2);
    QCOMPARE(row.filters, QList<qint64>{2});
    QCOMPARE(header.cateTitle()->stringValue(), QStringLiteral("c"));
    QCOMPARE(header.currentFilterIndex(), qint64(2));
    // An empty list leaves the displayed name alone. The next non-empty one starts again at index
    // 0, even though index 2 was picked before.
    header.setFilters({});
    QCOMPARE(header.cateTitle()->stringValue(), QStringLiteral("c"));
    header.setFilters({"x", "y"});
    QCOMPARE(header.currentFilterIndex(), qint64(0));
    header.tabBar()->filterClick(header.tabBar()->filteBtns().at(0));
    QVERIFY(!header.categoryBox()->isVisible());
    QVERIFY(!header.moreButton()->isVisible());
}

// Tab 0 shows the recommended songs and tabs 1 to 3 the charts, so tab n reads chart n - 1. The
// kind of row changes with the tab: plain song rows on tab 0, numbered rows on the charts.
void TestHomeRows::singlesTabs()
{
    auto cell = makeCell<TQSingleSongCell>(960, 486);
    const QList<TQSingleMusicModelPtr> rec{song(1, "r1"), song(2, "r2")};
    cell->setSingleSongs(rec, {chart({"d1", "d2"}, 10000), chart({"w1", "w2", "w3"}, 20000), {}});
    QCOMPARE(shownTitles(cell->musicList()), (QStringList{"r1", "r2"}));
    QVERIFY(qobject_cast<TQSingleSongItem *>(cell->musicList()->itemAt(0)));

    cell->singleSongSwitch(2);
    QCOMPARE(cell->sectionHeader()->filters(), (QStringList{"w1", "w2", "w3"}));
    QCOMPARE(cell->sectionHeader()->cateTitle()->stringValue(), QStringLiteral("w1"));
    QCOMPARE(cell->items().first()->title, QStringLiteral("w1-0"));
    auto *first = qobject_cast<TQSingleRankItem *>(cell->musicList()->itemAt(0));
    QVERIFY(first);
    QCOMPARE(first->sortNum()->stringValue(), QStringLiteral("No.1"));

    cell->singleSongFilter(2);
    QCOMPARE(cell->items().first()->title, QStringLiteral("w3-0"));
    // The number follows the position within the category shown: the second row of w3 is No.2.
    QCOMPARE(qobject_cast<TQSingleRankItem *>(cell->musicList()->itemAt(1))->sortNum()->stringValue(),
             QStringLiteral("No.2"));

    cell->singleSongSwitch(3); // a chart without categories
    QVERIFY(cell->items().isEmpty());
    QCOMPARE(cell->musicList()->itemCount(), 0);

    cell->singleSongSwitch(0);
    QCOMPARE(cell->items(), rec);
    // A category pick on tab 0 must change nothing, because the recommended songs have no
    // categories to choose from.
    cell->singleSongFilter(1); // nothing on the recommended tab
    QCOMPARE(cell->items(), rec);
}

void TestHomeRows::singlesDataAgainKeepsTab()
{
    auto cell = makeCell<TQSingleSongCell>(960, 486);
    const auto day = chart({"d1", "d2"}, 10000);
    cell->setSingleSongs({song(1, "r1")}, {day, {}, {}});
    cell->singleSongSwitch(1);
    cell->singleSongFilter(1);
    // Kept after the switch to a chart, to show that the same data coming again does not reset the
    // header's parts.
    const QList<int> types = cell->sectionHeader()->types();
    // The table hands the same data again when the row scrolls back into view.
    cell->setSingleSongs({song(1, "r1")}, {day, {}, {}});
    QCOMPARE(cell->currentIndex(), qint64(1));
    QCOMPARE(cell->items().first()->title, QStringLiteral("d2-0"));
    QVERIFY(qobject_cast<TQSingleRankItem *>(cell->musicList()->itemAt(0)));
    QCOMPARE(cell->sectionHeader()->types(), types);
    // The header was built once: one tab bar, not two.
    QCOMPARE(cell->sectionHeader()->findChildren<TQFilterAlbumView *>().size(), 1);
    // New data with fewer categories falls back to the first.
    cell->setSingleSongs({song(1, "r1")}, {chart({"only"}, 30000), {}, {}});
    // Category 1 was selected, but the new chart has one category, so index 1 would be out of
    // range. The row has to fall back to 0.
    QCOMPARE(cell->items().first()->title, QStringLiteral("only-0"));
}

void TestHomeRows::singlesRowsAndMore()
{
    auto cell = makeCell<TQSingleSongCell>(960, 486);
    cell->setSingleSongs({song(1, "r1")}, {chart({"d1"}, 10000), {}, {}});
    // One song a line takes the cell's width less 40: 960 - 40 = 920.
    QCOMPARE(cell->musicList()->itemSize(), QSize(920, 64));
    QCOMPARE(cell->musicList()->height(), 384); // header 44, strip 14, gap 8, 36 below
    cell->songSheetMore();
    QCOMPARE(routes.tabs, QList<qint64>{3});
    QVERIFY(cell->expViewTwo()->isHidden()); // one song a line: no second column to title
    // After a resize the strips are 20 high, 12 under the header. The large window's row (1528)
    // holds two songs a line in the 1496 its tiles take: 748 each, a strip over each.
    window->resize(1800, 1000);
    cell->resize(1528, 486);
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    QCOMPARE(cell->musicList()->itemSize(), QSize(748, 64));
    QCOMPARE(cell->musicList()->width(), 1496);
    // The strip starts under the 44 of the header and the 12 of space. The list follows at 44 + 12
    // + 20 + 8 = 84.
    QCOMPARE(cell->expView()->geometry(), QRect(0, 44 + 12, 748, 20));
    QCOMPARE(cell->expViewTwo()->x(), 748);
    QVERIFY(!cell->expViewTwo()->isHidden());
    QCOMPARE(cell->musicList()->y(), 44 + 12 + 20 + 8);
}

void TestHomeRows::albumPaging_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("albums");
    QTest::addColumn<QList<int>>("pageSizes");
    // A page holds 12 albums in the normal layout and 20 in the large one, so 25 albums make 12 +
    // 12 + 1 or 20 + 5.
    QTest::newRow("normal window, 25") << 1192 << 25 << QList<int>{12, 12, 1};
    QTest::newRow("large window, 25") << 1800 << 25 << QList<int>{20, 5};
    // One pixel more than 1800 is already the normal layout again, with 12 to a page: 13 albums
    // make 12 + 1.
    QTest::newRow("1801 is the normal layout") << 1801 << 13 << QList<int>{12, 1};
    QTest::newRow("exactly one page") << 1192 << 12 << QList<int>{12};
    // No albums means no pages at all, not one empty page. The current page stays 0 even so.
    QTest::newRow("empty") << 1192 << 0 << QList<int>{};
}

void TestHomeRows::albumPaging()
{
    QFETCH(int, windowWidth);
    QFETCH(int, albums);
    QFETCH(QList<int>, pageSizes);
    // No notification is posted here, so the window needs its width before the cell is made.
    window->resize(windowWidth, 1000);
    auto cell = makeCell<TQAlbumCell>(windowWidth == 1800 ? 1536 : 928, 518);
    cell->setNewestModels(latest(albums), recommended(3));
    QCOMPARE(int(cell->pageCount()), int(pageSizes.size()));
    // Goes forward once per page, so the last turn already asks for a page past the end. The check
    // after the loop shows that it had no effect.
    for (int p = 0; p < pageSizes.size(); ++p) {
        QCOMPARE(cell->currentPage(), qint64(p));
        QCOMPARE(cell->album()->itemCount(), pageSizes.at(p));
        cell->songSheetPrevious(false);
    }
    // "next" on the last page, and on an empty tab, stays.
    QCOMPARE(cell->currentPage(), qint64(qMax(0, int(pageSizes.size()) - 1)));
    // Four steps back are more than the two that three pages need, so the extra ones test the
    // lower bound.
    for (int i = 0; i < 4; ++i)
        cell->songSheetPrevious(true);
    QCOMPARE(cell->currentPage(), qint64(0));
    QCOMPARE(cell->album()->itemCount(), pageSizes.value(0, 0));
    if (!pageSizes.isEmpty()) {
        // Every tile of a full page fits the two lines of the row.
        const QRect last = cell->album()->frameOfItem(pageSizes.first() - 1);
        QVERIFY2(last.bottom() < cell->album()->height(), "the page spills out of the row");
    }
}

void TestHomeRows::albumTabsAndNewData()
{
    auto cell = makeCell<TQAlbumCell>(928, 518);
    cell->setNewestModels(latest(25), recommended(30));
    // The date in the first tab's title comes from the newest albums' releaseTime, which latest()
    // sets.
    QCOMPARE(cell->sectionHeader()->columns(), (QStringList{"最新发布(上次更新:2024-03-01)", "推荐专辑"}));
    cell->songSheetPrevious(false);
    cell->songSheetPrevious(false);
    QCOMPARE(cell->currentPage(), qint64(2));
    // Changing the tab starts at its first page, although page 2 was open on the other tab.
    cell->singleSongSwitch(1);
    QCOMPARE(cell->currentPage(), qint64(0));
    QCOMPARE(shownTitles(cell->album()).first(), QStringLiteral("R0"));
    cell->songSheetPrevious(false);
    QCOMPARE(shownTitles(cell->album()).first(), QStringLiteral("R12"));
    // New data keeps the tab and the page.
    cell->setNewestModels(latest(3), recommended(30));
    QCOMPARE(cell->currentIndex(), qint64(1));
    QCOMPARE(cell->currentPage(), qint64(1));
    // A larger window makes the pages fewer: the page stays within them.
    cell->songSheetPrevious(false);
    QCOMPARE(cell->currentPage(), qint64(2));
    window->resize(1800, 1000);
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    QCOMPARE(cell->lineNumber(), qint64(20));
    QCOMPARE(cell->pageCount(), qsizetype(2));
    // Thirty albums make 12 + 12 + 6 in the normal layout, with page 2 open, and 20 + 10 in the
    // large one. Page 2 no longer exists there, so the row moves to page 1 with its 10 albums.
    QCOMPARE(cell->currentPage(), qint64(1));
    QCOMPARE(cell->album()->itemCount(), 10);
    // The header is set up only once.
    cell->setNewestModels(latest(3), recommended(1));
    QCOMPARE(cell->sectionHeader()->findChildren<TQFilterAlbumView *>().size(), 1);
    cell->singleSongSwitch(0);
    QCOMPARE(shownTitles(cell->album()), (QStringList{"L0", "L1", "L2"}));
}

void TestHomeRows::albumMoreOpensPage()
{
    // This test needs real replies, so it runs a service of its own. The cell is declared later
    // and therefore goes first.
    LocalService service;
    QVERIFY(startService(service));
    auto cell = makeCell<TQAlbumCell>(928, 518);
    cell->setNewestModels(latest(2), recommended(2));
    struct Case
    {
        qint64 tab;
        const char *endpoint;
        QString title;
    };
    // The opened page takes over the first tab's title with its date, while the second tab's
    // "推荐专辑" becomes "专辑推荐" on the page.
    for (const Case &c : {Case{0, "streaming/album/get_newrelease", QStringLiteral("最新发布(上次更新:2024-03-01)")},
                          Case{1, "streaming/album/get_recommended", QStringLiteral("专辑推荐")}}) {
        cell->singleSongSwitch(c.tab);
        cell->songSheetMore();
        // The page opened last is at the end of the list. The cast gives null if it is of another
        // kind, which the next check catches.
        auto page = std::dynamic_pointer_cast<TQRecommendMoreVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(page);
        TQRecommendMoreView *view = page->recommendMoreView();
        QCOMPARE(view->titleField()->stringValue(), c.title);
        QTRY_COMPARE(service.requests(c.endpoint).size(), 1);
        const QJsonObject sent = service.requests(c.endpoint).first().content();
        QCOMPARE(sent.value("pageNo").toInt(), 0);
        QCOMPARE(sent.value("pagesize").toInt(), 99);
        QCOMPARE(sent.value("categoryId").toString(), QStringLiteral("0"));
        QTRY_COMPARE(view->musicArray().size(), 3); // the catalogue has three albums
        view->cateCollectionView()->selectItem(1);
        // The selection is cleared after the click, so that the same album can be clicked again.
        QVERIFY(view->cateCollectionView()->selectionIndexes().isEmpty());
        QCOMPARE(routes.albums.size(), 1);
        // Albums and pages are removed at the end of a turn, so that the next tab finds one route
        // again and its own page as the last.
        routes.albums.clear();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }
}

void TestHomeRows::albumTileClick()
{
    auto cell = makeCell<TQAlbumCell>(928, 518);
    cell->setNewestModels(latest(25), {});
    cell->songSheetPrevious(false);
    cell->album()->selectItem(1);
    // Page two starts at album 12, so its second tile is album 13: 5000000000 + 13.
    QCOMPARE(routes.albums, QList<qint64>{5000000013LL}); // 64-bit id, second tile of page two
    QVERIFY(cell->album()->selectionIndexes().isEmpty());
}

void TestHomeRows::albumTabsStayInReach_data()
{
    QTest::addColumn<QString>("releaseTime");
    QTest::newRow("a date") << "2024-03-01";
    QTest::newRow("date and time") << "2024-03-01 12:30:00";
    QTest::newRow("a sentence") << "2024年3月1日 星期五 北京时间中午十二点三十分 每周五更新一次";
}

// The first tab's title contains text from the service and can be of any length. However long it
// gets, both tabs must stay inside the box of 400 and be clickable.
void TestHomeRows::albumTabsStayInReach()
{
    QFETCH(QString, releaseTime);
    auto cell = makeCell<TQAlbumCell>(928, 518);
    // The clicks below go to a position on the tab, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(cell.get()));
    auto cards = latest(12);
    for (const auto &c : cards)
        c->releaseTime = releaseTime;
    cell->setNewestModels(cards, recommended(12));
    TQFilterAlbumView *bar = cell->sectionHeader()->tabBar();
    QWidget *box = bar->parentWidget();
    QCOMPARE(box->width(), 400);
    for (TQButton *tab : bar->filteBtns()) {
        // The tab's position is converted to the box's coordinates, because the tab's own geometry
        // is relative to the bar.
        const QRect drawn(tab->mapTo(box, QPoint()), tab->size());
        QVERIFY2(box->rect().contains(drawn), qPrintable(tab->text()));
        QVERIFY(tab->width() > 0);
    }
    // Clicked where they are drawn, both tabs answer.
    cwtest::clickCentre(bar->filteBtns().at(1));
    QCOMPARE(cell->currentIndex(), qint64(1));
    cwtest::clickCentre(bar->filteBtns().at(0));
    QCOMPARE(cell->currentIndex(), qint64(0));
    // "推荐专辑" keeps its whole title; only the long one gives up room.
    QCOMPARE(bar->filteBtns().at(1)->width(),
             int(std::ceil(TQTool::sizeOfStr("推荐专辑", TQTool::FontSize(18), QSizeF(1e6, 18)).width())) + 4);
}

void TestHomeRows::songSheetPaging_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addColumn<QSize>("tile");
    // Four lists to a page in the normal layout and six in the large one: nine make 4 + 4 + 1,
    // twelve make 6 + 6. The tile's size changes along with it.
    QTest::newRow("nine, normal") << 1192 << 9 << QList<int>{4, 4, 1} << QSize(204, 204);
    QTest::newRow("twelve, large") << 1800 << 12 << QList<int>{6, 6} << QSize(227, 227);
    QTest::newRow("none") << 1192 << 0 << QList<int>{} << QSize(204, 204);
}

void TestHomeRows::songSheetPaging()
{
    QFETCH(int, windowWidth);
    QFETCH(int, count);
    QFETCH(QList<int>, pageSizes);
    QFETCH(QSize, tile);
    window->resize(windowWidth, 1000);
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    auto cell = makeCell<TQSongSheetCell>(928, windowWidth == 1800 ? 325 : 284);
    cell->setSongSheets(lists(count));
    QCOMPARE(cell->musicSheet()->itemSize(), tile);
    QCOMPARE(int(cell->pageCount()), int(pageSizes.size()));
    for (int p = 0; p < pageSizes.size(); ++p) {
        QCOMPARE(cell->musicSheet()->itemCount(), pageSizes.at(p));
        cell->songSheetPrevious(false);
    }
    QCOMPARE(cell->currentPage(), qint64(qMax(0, int(pageSizes.size()) - 1)));
    // With nine lists the row stands on page 2 and this goes back to page 1. That page starts at
    // list 4, so its second tile is list 5.
    cell->songSheetPrevious(true);
    if (count == 9) {
        // Second tile of the second page is list 5.
        cell->musicSheet()->selectItem(1);
        QCOMPARE(routes.songMenus, QList<qint64>{6000000005LL});
        // A window change goes back to page 0 with the new page size.
        window->resize(1800, 1000);
        NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
        // Unlike the albums row, which keeps its page within the new bounds, this row starts again
        // at page 0.
        QCOMPARE(cell->currentPage(), qint64(0));
        QCOMPARE(cell->lineNumber(), qint64(6));
    }
}

void TestHomeRows::carouselWrap_data()
{
    // Each letter of `moves` has one expected index. A single banner stays at 0, and with none the
    // index is -1.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("moves"); // n next, p previous, t timer
    QTest::addColumn<QList<int>>("indexes");
    QTest::newRow("next from last to first") << 3 << "nnn" << QList<int>{1, 2, 0};
    QTest::newRow("previous from first to last") << 3 << "pp" << QList<int>{2, 1};
    QTest::newRow("timer is next") << 3 << "ttt" << QList<int>{1, 2, 0};
    QTest::newRow("one banner stays") << 1 << "npt" << QList<int>{0, 0, 0};
    QTest::newRow("no banners") << 0 << "np" << QList<int>{-1, -1};
}

void TestHomeRows::carouselWrap()
{
    QFETCH(int, count);
    QFETCH(QString, moves);
    QFETCH(QList<int>, indexes);
    auto cell = makeCell<TQCarouselCell>(928, 222);
    QList<TQBannerModelPtr> banners;
    for (int i = 0; i < count; ++i) {
        auto b = std::make_shared<TQBannerModel>();
        b->type = QStringLiteral("album");
        banners << b;
    }
    cell->setMusics(banners);
    // The strip keeps this width in a cell of 928, with no banners as well as with three.
    QCOMPARE(cell->carousel()->width(), 3800);
    for (int i = 0; i < moves.size(); ++i) {
        if (moves.at(i) == 'n')
            cell->rightClick();
        else if (moves.at(i) == 'p')
            cell->leftClick();
        else
            cell->carouselScroll();
        // Read directly after the call, without waiting for an animation: the index names the
        // banner the strip is moving to.
        QCOMPARE(cell->carousel()->currentItemIndex(), indexes.at(i));
    }
}

void TestHomeRows::carouselTimerTurns()
{
    auto cell = makeCell<TQCarouselCell>(928, 222);
    QList<TQBannerModelPtr> banners;
    for (int i = 0; i < 8; ++i)
        banners << std::make_shared<TQBannerModel>();
    cell->setMusics(banners);
    cell->show();
    QVERIFY(cell->timer()->isActive());
    QCOMPARE(cell->timer()->interval(), 3000);
    const int before = cell->carousel()->currentItemIndex();
    QSignalSpy ended(cell->carousel(), &TQCarouselView::scrollEnded);
    // Waits for the timer's first turn and its animation to end. The 2000 on top of the interval
    // leave room for the scrolling.
    QVERIFY(ended.wait(TQCarouselCell::kTimerMs + 2000)); // the timer's own turn, animated
    QCOMPARE(cell->carousel()->currentItemIndex(), (before + 1) % 8);
    // A new list shows at once; the timer keeps running.
    cell->setMusics(banners.mid(0, 2));
    QVERIFY(cell->timer()->isActive());
    QVERIFY(cell->carousel()->currentItemIndex() < 2);
    // Twelve middle banners: "next" twelve times comes back to the first.
    auto mid = makeCell<TQThreeBannerCell>(928, 136);
    QList<TQMidBannerModelPtr> mids;
    for (int i = 0; i < 12; ++i)
        mids << std::make_shared<TQMidBannerModel>();
    mid->setBannerModels(mids);
    // Twelve steps over twelve banners end where they began. The step back from there must wrap to
    // the last one, 11.
    for (int i = 0; i < 12; ++i)
        mid->rightClick();
    QCOMPARE(mid->carousel()->currentItemIndex(), 0);
    mid->leftClick();
    QCOMPARE(mid->carousel()->currentItemIndex(), 11);
}

void TestHomeRows::carouselUnseenMovesAtOnce()
{
    // The timer's turn scrolls a strip on screen with frames, and one under another page at
    // once: the timer runs also when the home page is covered.
    QWidget page;
    page.resize(928, 222);
    TQCarouselCell *cell = TQCarouselCell::cellWithTableView(nullptr);
    // The page becomes the cell's parent and deletes it, so no smart pointer is used here.
    cell->setParent(&page);
    cell->setGeometry(page.rect());
    QList<TQBannerModelPtr> banners;
    for (int i = 0; i < 4; ++i)
        banners << std::make_shared<TQBannerModel>();
    cell->setMusics(banners);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    cell->carouselScroll();
    QVERIFY(cell->carousel()->isScrolling());
    // Waits until the strip is at rest, so that the next turn is judged on its own.
    QTRY_VERIFY(!cell->carousel()->isScrolling());

    // A child created after the cell lies above it. With its opaque background and the page's full
    // size it hides the strip completely. It needs its own show(), since the page is already
    // visible.
    QWidget cover(&page);
    ViewLayer::setBackgroundColor(&cover, QColor(40, 40, 40));
    cover.setGeometry(page.rect());
    cover.show();
    QVERIFY(!cell->carousel()->isSeen());
    const int before = cell->carousel()->currentItemIndex();
    cell->carouselScroll();
    QVERIFY(!cell->carousel()->isScrolling());
    // The hidden strip still moves on by one banner; just the frames in between are left out.
    QCOMPARE(cell->carousel()->currentItemIndex(), (before + 1) % 4);

    cover.hide();
    QVERIFY(cell->carousel()->isSeen());
}

// -1 in the last two columns means that nothing may be opened. It cannot be 0, because a song list
// with id 0 does open.
void TestHomeRows::bannerClicks_data()
{
    QTest::addColumn<bool>("top");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<qint64>("contentId");
    QTest::addColumn<QString>("openedUrl");
    QTest::addColumn<qint64>("album");
    QTest::addColumn<qint64>("songMenu");
    QTest::newRow("top: album, 64-bit id") << true << "album"
                                           << "" << 5000000001LL << "" << 5000000001LL << -1LL;
    QTest::newRow("top: song list 0 still opens") << true << "musiclist"
                                                  << "" << 0LL << "" << -1LL << 0LL;
    QTest::newRow("top: web link") << true << "other"
                                   << "https://site/event" << 0LL << "https://site/event" << -1LL << -1LL;
    // The script text contains "http", so a check that merely looked for these letters would let
    // it through.
    QTest::newRow("top: script link refused") << true << "other"
                                              << "javascript:alert('http')" << 0LL << "" << -1LL << -1LL;
    QTest::newRow("top: no http") << true << "other"
                                  << "ftp://site/x" << 0LL << "" << -1LL << -1LL;
    QTest::newRow("top: unknown type") << true << "video"
                                       << "http://x/y" << 1LL << "" << -1LL << -1LL;
    // The type is compared exactly: "Album" opens nothing.
    QTest::newRow("top: case matters") << true << "Album"
                                       << "" << 1LL << "" << -1LL << -1LL;
    // 4294967296 is 2 to the power of 32 and would turn into 0 if cut to 32 bits.
    QTest::newRow("mid: album") << false << "album"
                                << "" << 4294967296LL << "" << 4294967296LL << -1LL;
    QTest::newRow("mid: web link") << false << "other"
                                   << "http://site/mid" << 0LL << "http://site/mid" << -1LL << -1LL;
    QTest::newRow("mid: link without a scheme check is refused") << false << "other"
                                                                 << "javascript:x" << 0LL << "" << -1LL << -1LL;
    // The middle banners do not open song lists, while the top carousel does for the same type.
    QTest::newRow("mid: song list does nothing") << false << "musiclist"
                                                 << "" << 3LL << "" << -1LL << -1LL;
}

void TestHomeRows::bannerClicks()
{
    QFETCH(bool, top);
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(qint64, contentId);
    QFETCH(QString, openedUrl);
    QFETCH(qint64, album);
    QFETCH(qint64, songMenu);
    if (top) {
        auto cell = makeCell<TQCarouselCell>(928, 222);
        auto b = std::make_shared<TQBannerModel>();
        b->type = type;
        b->content = content;
        b->contentId = contentId;
        cell->setMusics({b});
        cell->clickBanner(0);
    } else {
        auto cell = makeCell<TQThreeBannerCell>(928, 136);
        auto b = std::make_shared<TQMidBannerModel>();
        b->type = type;
        b->content = content;
        b->contentId = contentId;
        cell->setBannerModels({b});
        cell->clickBanner(0);
    }
    // All three records are compared as whole lists, so a click that opened the right target and
    // something else as well would fail.
    QCOMPARE(opened, openedUrl.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(openedUrl)});
    QCOMPARE(routes.albums, album < 0 ? QList<qint64>{} : QList<qint64>{album});
    QCOMPARE(routes.songMenus, songMenu < 0 ? QList<qint64>{} : QList<qint64>{songMenu});
}

void TestHomeRows::albumTileBadges_data()
{
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("promotion");
    // Left edges of the marks in the order they stand. A badge takes 18 to the next mark and a
    // promotion tag 40.
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("hi-res and pro") << true << false << true << "" << QList<int>{0, 18};
    // The promotion text is split at commas and the empty middle part is skipped. A tag for it
    // would push "b" to 80.
    QTest::newRow("two tags around an empty part") << false << false << false << "a,,b" << QList<int>{0, 40};
    QTest::newRow("badge then tag") << true << false << false << "新品" << QList<int>{0, 18};
    // Three badges stand at 0, 18 and 36. The first tag follows at 54 and the second at 54 + 40 =
    // 94.
    QTest::newRow("three badges two tags") << true << true << true << "x,y" << QList<int>{0, 18, 36, 54, 94};
    QTest::newRow("nothing") << false << false << false << "" << QList<int>{};
}

void TestHomeRows::albumTileBadges()
{
    QFETCH(bool, hiRes);
    QFETCH(bool, hot);
    QFETCH(bool, plus);
    QFETCH(QString, promotion);
    QFETCH(QList<int>, lefts);
    TQAlbumItem tile;
    auto m = std::make_shared<TQLatesReleaseAlbumModel>();
    m->isHiRes = hiRes;
    m->isHot = hot;
    m->isPlus = plus;
    m->promotion = promotion;
    tile.setLastModel(m);
    QList<int> got;
    for (QWidget *v : tile.jinbiaoArr()) {
        got << v->x();
        // The marks stand on the lower edge of the tile. The 1 is added because bottom() is the
        // last row inside the rectangle.
        QCOMPARE(v->geometry().bottom() + 1, tile.height());
    }
    QCOMPARE(got, lefts);
}

// One tile gets different models in turn, as in a grid that reuses its tiles. Nothing of the
// previous model may remain, neither its marks nor its text.
void TestHomeRows::albumTileReuse()
{
    TQAlbumItem tile;
    auto full = std::make_shared<TQLatesReleaseAlbumModel>();
    full->isHiRes = full->isHot = full->isPlus = true;
    full->promotion = QStringLiteral("a,b");
    full->title = QStringLiteral("First album");
    tile.setLastModel(full);
    // Three badges and the two tags "a" and "b".
    QCOMPARE(tile.jinbiaoArr().size(), 5);
    // A card with neither title nor name must not keep the previous album's name.
    auto bare = std::make_shared<TQLatesReleaseAlbumModel>();
    tile.setLastModel(bare);
    QVERIFY(tile.jinbiaoArr().isEmpty());
    QCOMPARE(tile.name()->stringValue(), QString());
    auto named = std::make_shared<TQLatesReleaseAlbumModel>();
    // With an empty title the tile falls back to the name.
    named->name = QStringLiteral("by name");
    tile.setLastModel(named);
    QCOMPARE(tile.name()->stringValue(), QStringLiteral("by name"));
    auto card = std::make_shared<TQMusicDetailModel>();
    card->musicId = 8000000001LL;
    card->artist = QStringLiteral("artist field");
    tile.setMusicDetailModel(card);
    QCOMPARE(tile.author()->stringValue(), QStringLiteral("artist field"));
    // This model has no album id set, so the tile uses its musicId. A search hit, further down,
    // uses its indexId.
    QCOMPARE(tile.albumId(), std::optional<qint64>(8000000001LL));
    auto hit = std::make_shared<TQAlbumSModel>();
    hit->namelight = QStringLiteral("<em>blue</em> train");
    hit->indexId = 42;
    tile.setSearchAlbumModel(hit);
    // The highlight tags of a search hit are removed and the text is shown in capitals.
    QCOMPARE(tile.name()->stringValue(), QStringLiteral("BLUE TRAIN"));
    QCOMPARE(tile.albumId(), std::optional<qint64>(42));
}

void TestHomeRows::albumTileSelectState()
{
    TQAlbumItem tile;
    tile.resize(128, 210);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // The events are made by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &enter);
    QVERIFY(tile.mengban()->isVisible());
    QApplication::sendEvent(&tile, &leave);
    QVERIFY(!tile.mengban()->isVisible());
    tile.setIsSelect(true);
    QVERIFY(tile.selectImage()->isVisible());
    // A selected tile shows its selection mark, and the hover layer must stay away even when the
    // pointer enters. Ending the selection brings the hover back.
    QApplication::sendEvent(&tile, &enter);
    QVERIFY(!tile.mengban()->isVisible());
    tile.setIsSelect(false);
    QApplication::sendEvent(&tile, &enter);
    QVERIFY(tile.mengban()->isVisible());
}

void TestHomeRows::columnRow()
{
    auto cell = makeCell<TQCommonCell>(928, 250);
    auto tile = [](const QString &title, const QString &type, qint64 id, const QString &content) {
        auto t = std::make_shared<TQCommerColumnModel>();
        t->title = title;
        t->type = type;
        t->contentId = id;
        t->content = content;
        return t;
    };
    // The header takes its title from the first tile. The last two tiles have the same type, but
    // the link without "http" must open nothing.
    cell->setCommons({tile("编辑推荐", "musiclist", 42, ""), tile("其他", "album", 5000000003LL, ""),
                      tile("", "other", 0, "http://site/c"), tile("", "other", 0, "site/c")});
    QCOMPARE(cell->sectionHeader()->title()->stringValue(), QStringLiteral("编辑推荐"));
    for (int i = 0; i < 4; ++i)
        cell->commonView()->selectItem(i);
    QCOMPARE(routes.songMenus, QList<qint64>{42});
    QCOMPARE(routes.albums, QList<qint64>{5000000003LL});
    QCOMPARE(opened, QList<QUrl>{QUrl("http://site/c")});
    cell->setCommons({tile("", "album", 1, "")});
    // If the first tile has no title, the header shows this fixed one instead of staying empty.
    QCOMPARE(cell->sectionHeader()->title()->stringValue(), QStringLiteral("通用栏目"));
    QCOMPARE(cell->commonView()->itemSize(), QSize(204, 180));
    window->resize(1800, 1000);
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    QCOMPARE(cell->commonView()->itemSize(), QSize(356, 250));
}

namespace {
// The colour drawn at a point of the view, in the view's own coordinates.
QColor drawnAt(QWidget *view, const QPoint &p)
{
    return view->window()->grab().toImage().pixelColor(view->mapTo(view->window(), p));
}
// Allows a difference of 3 in red, green and blue, enough for rounding when drawing. Alpha is not
// compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}
} // namespace

// The rounded grey boxes that carry dark text: an album tile's promotion tag and the singles
// row's category box. Inside, the box's grey is drawn; the very corner shows the page.
void TestHomeRows::greyBoxesAreDrawn_data()
{
    QTest::addColumn<QString>("box"); // the promotion tag's object name, or the category box
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("inside"); // a point of the box that no text covers
    QTest::newRow("promotion tag") << "promotionTag" << QSize(34, 12) << QColor(123, 123, 123) << QPoint(2, 6);
    QTest::newRow("category box") << "cateBox" << QSize(85, 32) << QColor(59, 59, 59) << QPoint(5, 28);
}

void TestHomeRows::greyBoxesAreDrawn()
{
    QFETCH(QString, box);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(QPoint, inside);
    // Holds either the album tile or the singles cell, so the type is the common base. Deleting
    // through it works because QWidget's destructor is virtual.
    std::unique_ptr<QWidget> host;
    if (box == "promotionTag") {
        auto *tile = new TQAlbumItem;
        tile->resize(128, 210);
        auto m = std::make_shared<TQLatesReleaseAlbumModel>();
        m->promotion = QStringLiteral("新品,Hi-Res");
        tile->setLastModel(m);
        host.reset(tile);
    } else {
        auto cell = makeCell<TQSingleSongCell>(928, 486);
        // A short name: the box keeps its least width.
        cell->setSingleSongs({song(1, "a")}, {chart({"古典"}, 100), chart({"周榜"}, 200), chart({"月榜"}, 300)});
        // The box shows on a chart tab, opened by a click on the tab.
        cwtest::clickCentre(cell->sectionHeader()->tabBar()->filteBtns().at(1));
        host = std::move(cell);
    }
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    QWidget *shown = box == "promotionTag"
                         ? host->findChild<QWidget *>(box)
                         : static_cast<TQSingleSongCell *>(host.get())->sectionHeader()->categoryBox();
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->size(), size);
    const QColor in = drawnAt(shown, inside);
    QVERIFY2(near(in, colour), qPrintable(in.name()));
    // With a radius of 3 the pixel at (0, 0) lies outside the curve, so the page must show there.
    // A box drawn with square corners would fail.
    const QColor corner = drawnAt(shown, QPoint(0, 0));
    QVERIFY2(!near(corner, colour), qPrintable(corner.name()));
    QCOMPARE(ViewLayer::cornerRadius(shown), 3);
}

// A long category name ends before the dropdown's arrow, and the arrow is drawn whole.
void TestHomeRows::categoryNameStopsBeforeTheArrow()
{
    auto cell = makeCell<TQSingleSongCell>(928, 486);
    QVERIFY(QTest::qWaitForWindowExposed(cell.get()));
    cell->setSingleSongs({song(1, "a")},
                         {chart({"日榜·古典音乐与爵士乐"}, 100), chart({"周"}, 200), chart({"月"}, 300)});
    cwtest::clickCentre(cell->sectionHeader()->tabBar()->filteBtns().at(1));
    TQCollectionHeader *header = cell->sectionHeader();
    QCOMPARE(header->cateTitle()->stringValue(), QStringLiteral("日榜·古典音乐与爵士乐"));
    // The text field has to end before the arrow begins, so a long name is cut off and does not
    // run under it.
    QVERIFY(header->cateTitle()->geometry().right() < header->downButton()->x());
    QVERIFY(header->categoryBox()->rect().contains(header->downButton()->geometry()));
    // The arrow still opens the list.
    cwtest::clickCentre(header->downButton());
    // The popover may not exist yet on the first tries, so the pointer is tested before isShown()
    // is called. cleanup() closes it.
    QTRY_VERIFY(TQPopoverManager::shared()->popover() && TQPopoverManager::shared()->popover()->isShown());
}

CW_TEST_MAIN(TestHomeRows)
#include "tst_homerows.moc"
