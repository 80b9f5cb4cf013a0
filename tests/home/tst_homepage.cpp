// The home page: height rule, row kinds, the page built from a reply, and the page against the
// local service's home layouts.
#include "TestHome.h"
#include "helper_HomeFixture.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQAlbumCell.h"
#include "home/TQCarouselCell.h"
#include "home/TQCommonCell.h"
#include "home/TQRecommendController.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSongSheetCell.h"
#include "home/TQThreeBannerCell.h"
#include "platform/NSNotificationCenter.h"

#include <QApplication>
#include <QJsonArray>
#include <QScrollBar>
#include <QSignalSpy>

using namespace homefixture;
using Kind = TQRecommendView::RowKind;
// Lets QTest::addColumn and QFETCH carry the enum. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

namespace {
// One layout entry naming four sections. The whole text is also the row's key in recommendData,
// and the order of the names counts: rowKind_data shows another order giving another kind.
const QString kSingles = QStringLiteral("recommendedMusic,hotDayMusic,hotWeekMusic,hotMonthMusic");
const QString kAlbums = QStringLiteral("latestReleaseAlbum,recommendedAlbum");

// Makes n banner items with content ids counting up from 100, so banners(3) holds 100, 101 and
// 102. The icon addresses stay on this machine.
QJsonArray banners(int n, const QString &type = QStringLiteral("album"))
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{"icon", QStringLiteral("http://127.0.0.1:1/b%1.png").arg(i)},
                             {"type", type},
                             {"contentId", 100 + i},
                             {"content", ""}});
    return a;
}
} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void heightRule_data();
    void heightRule();
    void rowKind_data();
    void rowKind();

    void pageFromReply_data();
    void pageFromReply();
    void joinedNames();
    void copiedFields();

    void serviceLayouts_data();
    void serviceLayouts();
    void failedRequestLeavesNoRows();
    void tableViewMoveScrollsOnePoint();
    void resizeRemeasuresEveryRow();

private:
    TQRecommendView *loadPage(TQRecommendController &page);
    // Members, so that the service and the recorder outlive the pages the cases build.
    LocalService service;
    Routes routes;
};

void TestHomePage::initTestCase()
{
    QVERIFY(startService(service));
    routes.install();
}

// Runs before each test function and again before each data row, so a fault, a request count or a
// recorded page cannot leak into the next one.
void TestHomePage::init()
{
    service.resetState();
    service.clearFaults();
    service.clearRequests();
    routes.clear();
    // Forgets the window an earlier case registered. Without one the rows take their normal
    // heights, which serviceLayouts relies on.
    TQWindowMetrics::setMainWindow(nullptr);
}

// Each name is measured for the normal and the large layout; just the song lists and the columns
// differ between the two.
void TestHomePage::heightRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("normal");
    QTest::addColumn<double>("large");
    QTest::newRow("banner carousel") << "topBanners" << 222.0 << 222.0;
    QTest::newRow("albums pair") << kAlbums << 518.0 << 518.0;
    QTest::newRow("recommended music alone") << "recommendedMusic" << 300.0 << 300.0;
    QTest::newRow("song lists follow the window") << "recommendedMusiclist" << 284.0 << 325.0;
    QTest::newRow("middle banners") << "middleBanners7" << 136.0 << 136.0;
    QTest::newRow("column follows the window") << "commonColumn1" << 250.0 << 300.0;
    QTest::newRow("column number 15") << "commonColumn15" << 250.0 << 300.0;
    // The text begins with recommendedMusic, which alone is 300 high, yet the row is 486: that
    // name must not match as a mere prefix.
    QTest::newRow("singles") << kSingles << 486.0 << 486.0;
    // Shares 190 with the unknown names, although the pair that contains this name is 518 high.
    QTest::newRow("recommended albums alone") << "recommendedAlbum" << 190.0 << 190.0;
    QTest::newRow("unknown name") << "liveConcerts" << 190.0 << 190.0;
    QTest::newRow("a chart name alone") << "hotDayMusic" << 190.0 << 190.0;
    // "contains" tests come before the singles' exact name, so the order of the tests matters.
    QTest::newRow("banner word inside a longer name") << "xmiddleBannersx" << 136.0 << 136.0;
    QTest::newRow("case matters") << "TopBanners" << 190.0 << 190.0;
}

// The layout is passed in as a flag, so the rule is checked without a window.
void TestHomePage::heightRule()
{
    QFETCH(QString, name);
    QFETCH(double, normal);
    QFETCH(double, large);
    QCOMPARE(TQRecommendBaseCell::cellHeight(name, false), normal);
    QCOMPARE(TQRecommendBaseCell::cellHeight(name, true), large);
}

// Kind and height are separate decisions. recommendedMusic alone has a height of its own, 300, but
// falls to the banner kind; recommendedAlbum alone has the fallback height, 190, but is an album
// row.
void TestHomePage::rowKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("carousel") << "topBanners" << Kind::Carousel;
    QTest::newRow("song lists") << "recommendedMusiclist" << Kind::SongSheet;
    QTest::newRow("singles") << kSingles << Kind::Singles;
    QTest::newRow("albums pair") << kAlbums << Kind::Albums;
    QTest::newRow("recommended albums alone") << "recommendedAlbum" << Kind::Albums;
    QTest::newRow("middle banners") << "middleBanners3" << Kind::MiddleBanners;
    QTest::newRow("column") << "commonColumn2" << Kind::Common;
    QTest::newRow("unknown name falls to banners") << "liveConcerts" << Kind::MiddleBanners;
    QTest::newRow("recommended music alone falls to banners") << "recommendedMusic" << Kind::MiddleBanners;
    // Both names belong to the singles, but the text is not the exact joined name, so the row
    // falls to banners.
    QTest::newRow("singles in another order") << "hotDayMusic,recommendedMusic" << Kind::MiddleBanners;
}

void TestHomePage::rowKind()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QCOMPARE(TQRecommendView::rowKindForName(name), kind);
}

// The names expected always begin with topBanners, whether or not the layout lists it. A size of 0
// means the row has an entry with an empty list, which differs from -1, where recommendData has no
// entry at all.
void TestHomePage::pageFromReply_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("sizes"); // first part's list size per row; -1: no row data

    QTest::newRow("no content") << reply() << QStringList{"topBanners"} << QList<int>{0};
    // The layout is empty, but the banners are still read from the content: three items give size
    // 3.
    QTest::newRow("empty layout") << reply(QJsonObject{{"layout", QJsonArray{}}, {"topBanners", items(banners(3))}})
                                  << QStringList{"topBanners"} << QList<int>{3};
    // The two banners are repeated four times, 2 x 4 = 8. The song lists are missing from the
    // reply and still get an entry, of size 0.
    QTest::newRow("middle banners four times over")
        << reply(QJsonObject{{"layout", QJsonArray{"recommendedMusiclist", "middleBanners2"}},
                             {"middleBanners2", items(banners(2))}})
        << QStringList{"topBanners", "recommendedMusiclist", "middleBanners2"} << QList<int>{0, 0, 8};
    QTest::newRow("middle banners with no items get nothing")
        << reply(QJsonObject{{"layout", QJsonArray{"middleBanners3"}}, {"middleBanners3", items({})}})
        << QStringList{"topBanners", "middleBanners3"} << QList<int>{0, -1};
    QTest::newRow("column without items gets nothing")
        << reply(QJsonObject{{"layout", QJsonArray{"commonColumn4"}}}) << QStringList{"topBanners", "commonColumn4"}
        << QList<int>{0, -1};
    // The items are present, yet the row gets no data, because the number 16 is past the last one
    // read.
    QTest::newRow("middle banners beyond 15 are not read")
        << reply(QJsonObject{{"layout", QJsonArray{"middleBanners16"}}, {"middleBanners16", items(banners(1))}})
        << QStringList{"topBanners", "middleBanners16"} << QList<int>{0, -1};
    QTest::newRow("layout entries that are no texts are skipped")
        << reply(QJsonObject{{"layout", QJsonArray{7, "recommendedMusiclist", QJsonValue()}}})
        << QStringList{"topBanners", "recommendedMusiclist"} << QList<int>{0, 0};
    // The result code is not looked at when the page is laid out; the content alone decides the
    // rows.
    QTest::newRow("a refused reply still lays out its content")
        << QJsonObject{{"result", QJsonObject{{"code", 1301}}},
                       {"content", QJsonObject{{"layout", QJsonArray{"liveConcerts"}}}}}
        << QStringList{"topBanners", "liveConcerts"} << QList<int>{0, -1};
}

// Parses the reply directly, with no service or widgets. `names` and `sizes` run in parallel, so a
// data row needs as many of one as of the other.
void TestHomePage::pageFromReply()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, sizes);
    const TQHomePageData page = TQHomePageData::fromReply(reply);
    // Compared before the loop, so a wrong layout stops the test with both lists shown instead of
    // failing on a single row.
    QCOMPARE(page.layoutNames, names);
    for (int i = 0; i < names.size(); ++i) {
        const auto it = page.recommendData.constFind(names.at(i));
        if (sizes.at(i) < 0)
            QVERIFY2(it == page.recommendData.constEnd(), qPrintable(names.at(i)));
        else
            QCOMPARE(int(it->size(0)), sizes.at(i));
    }
}

// A layout entry with commas becomes one row with one part per name, in the order of the text. For
// kSingles part 0 is recommendedMusic, 1 hotDayMusic, 2 hotWeekMusic and 3 hotMonthMusic.
void TestHomePage::joinedNames()
{
    QJsonArray chartItems{QJsonObject{{"categoryName", "c1"}, {"musiclist", QJsonArray{QJsonObject{{"musicId", 1}}}}}};
    const TQHomePageData page = TQHomePageData::fromReply(reply(QJsonObject{
        {"layout", QJsonArray{kSingles, kAlbums, "middleBanners1,commonColumn1"}},
        {"recommendedMusic", items(QJsonArray{QJsonObject{{"musicId", 9}, {"title", "t"}}})},
        {"hotWeekMusic", items(chartItems)},
        {"latestReleaseAlbum", items(QJsonArray{QJsonObject{{"albumId", 1}}}, {{"releaseTime", "2024-03-01"}})},
        {"recommendedAlbum", items(QJsonArray{QJsonObject{{"albumId", 2}}, QJsonObject{{"albumId", 3}}})}}));
    const TQHomeRowData singles = page.recommendData.value(kSingles);
    QVERIFY(singles.joined);
    QCOMPARE(singles.parts.size(), 4);
    QCOMPARE(singles.list<TQSingleMusicModelPtr>(0).size(), 1);
    // The reply has no hotDayMusic, but its place is kept and reads as an empty list, so
    // hotWeekMusic stays at index 2.
    QCOMPARE(singles.list<TQSingleMusicCategoryModelPtr>(1).size(), 0);
    QCOMPARE(singles.list<TQSingleMusicCategoryModelPtr>(2).first()->categoryName, QStringLiteral("c1"));
    QCOMPARE(singles.list<TQSingleMusicCategoryModelPtr>(2).first()->tracks().first()->musicIdValue(), qint64(1));
    const TQHomeRowData albums = page.recommendData.value(kAlbums);
    // releaseTime stands beside "items" in the reply and is copied from there onto the album.
    QCOMPARE(albums.list<TQLatesReleaseAlbumModelPtr>(0).first()->releaseTime, QStringLiteral("2024-03-01"));
    QCOMPARE(albums.list<TQRecommendedAlbummodelModelPtr>(1).size(), 2);
    // Joined parts the reply lacks are empty places, in order.
    const TQHomeRowData odd = page.recommendData.value("middleBanners1,commonColumn1");
    QCOMPARE(odd.parts.size(), 2);
    QVERIFY(!odd.parts.at(0) && !odd.parts.at(1));
}

// A column's title belongs to the section and is copied onto its tiles: it replaces the first
// tile's "own" and fills in the second, which had none.
void TestHomePage::copiedFields()
{
    const TQHomePageData page = TQHomePageData::fromReply(
        reply(QJsonObject{{"layout", QJsonArray{"commonColumn2"}},
                          {"commonColumn2",
                           items(QJsonArray{QJsonObject{{"name", "a"}, {"title", "own"}}, QJsonObject{{"name", "b"}}},
                                 {{"title", "编辑推荐"}})},
                          {"hotDayMusic", items(QJsonArray{QJsonObject{{"categoryName", "no tracks"}}})}}));
    const auto tiles = page.recommendData.value("commonColumn2").list<TQCommerColumnModelPtr>();
    QCOMPARE(tiles.size(), 2);
    QCOMPARE(tiles.at(0)->title, QStringLiteral("编辑推荐"));
    QCOMPARE(tiles.at(1)->title, QStringLiteral("编辑推荐"));
    // modelsOf takes the content object, not the whole reply, and its values are variants:
    // std::get throws if the section was read as another type.
    const auto cats = std::get<QList<TQSingleMusicCategoryModelPtr>>(
        TQHomePageData::modelsOf(
            reply(QJsonObject{{"hotDayMusic", items(QJsonArray{QJsonObject{{"categoryName", "x"}}})}})
                .value("content")
                .toObject())
            .value("hotDayMusic"));
    // A chart without tracks leaves the optional unset, which stays distinct from a list that is
    // present but empty.
    QVERIFY(!cats.first()->musiclists.has_value());
    // Extra keys of a track do not reach the model.
    const auto t = TQSingleMusicModel::SingleMusicModelWithDict(
        QVariantMap{{"name", "n"}, {"artist", "a"}, {"title", "T"}});
    QCOMPARE(t->title, QStringLiteral("T"));
    // Tests for null and not just empty: no text was assigned from the other keys.
    QVERIFY(t->subTitle.isNull());
    // An invalid QVariant, as a missing key would give, yields an empty list.
    QVERIFY(TQSingleMusicModel::SingleMusicModelsWithDict(QVariant()).isEmpty());
}

// Shows the page and waits up to five seconds for its reply, returning null on a timeout. The
// signal also comes after a failed request, so a non-null view does not prove that the load
// succeeded. The view belongs to `page` and must not be used after it.
TQRecommendView *TestHomePage::loadPage(TQRecommendController &page)
{
    QSignalSpy handled(&page, &TQRecommendController::homeDataHandled);
    page.view()->resize(960, 700);
    page.view()->show();
    if (!handled.wait(5000))
        return nullptr;
    return page.recommendView();
}

// Names and kinds match index by index. The order of the "full" row also fixes the row numbers
// that serviceLayouts uses further down.
void TestHomePage::serviceLayouts_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<Kind>>("kinds");
    QTest::newRow("every row kind")
        << "full"
        << QStringList{"topBanners",    "recommendedMusiclist", kSingles,        "middleBanners1", kAlbums,
                       "commonColumn1", "middleBanners2",       "commonColumn2", "liveConcerts",   "middleBanners3"}
        << QList<Kind>{Kind::Carousel, Kind::SongSheet,     Kind::Singles, Kind::MiddleBanners, Kind::Albums,
                       Kind::Common,   Kind::MiddleBanners, Kind::Common,  Kind::MiddleBanners, Kind::MiddleBanners};
    QTest::newRow("empty layout") << "emptyLayout" << QStringList{"topBanners"} << QList<Kind>{Kind::Carousel};
    QTest::newRow("no content") << "noContent" << QStringList{"topBanners"} << QList<Kind>{Kind::Carousel};
}

void TestHomePage::serviceLayouts()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, names);
    QFETCH(QList<Kind>, kinds);
    // Set before the page exists, so that its request is answered with this variant.
    service.withContext([&](ServiceContext &c) { c.homeVariant = variant; });
    TQRecommendController page;
    TQRecommendView *view = loadPage(page);
    QVERIFY(view);
    QCOMPARE(view->layoutNames(), names);
    TQTableView *table = view->recommendView();
    QCOMPARE(table->numberOfRows(), int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        QWidget *row = table->viewAtRow(i);
        // Stays null for a kind the switch does not know, which then fails the comparison.
        // QCOMPARE compares two C strings by their text, not by address.
        const char *expected = nullptr;
        switch (kinds.at(i)) {
        case Kind::Carousel:
            expected = "TQCarouselCell";
            break;
        case Kind::SongSheet:
            expected = "TQSongSheetCell";
            break;
        case Kind::Singles:
            expected = "TQSingleSongCell";
            break;
        case Kind::Albums:
            expected = "TQAlbumCell";
            break;
        case Kind::MiddleBanners:
            expected = "TQThreeBannerCell";
            break;
        case Kind::Common:
            expected = "TQCommonCell";
            break;
        }
        QCOMPARE(row->metaObject()->className(), expected);
        // The rule returns a double and the table works in whole pixels. `false` is right because
        // init() left no main window registered.
        QCOMPARE(table->rectOfRow(i).height(), int(TQRecommendBaseCell::cellHeight(names.at(i), false)));
    }
    // The other variants have a single row, so the fixed row numbers below would not exist.
    if (variant != QLatin1String("full"))
        return;
    // What the rows were handed from the fixture.
    QCOMPARE(qobject_cast<TQCarouselCell *>(table->viewAtRow(0))->musics().size(), 8);
    // With the fourfold repeat, 12 means three banners in the reply.
    QCOMPARE(qobject_cast<TQThreeBannerCell *>(table->viewAtRow(3))->bannerModels().size(), 12);
    QCOMPARE(qobject_cast<TQThreeBannerCell *>(table->viewAtRow(9))->bannerModels().size(), 0);
    // liveConcerts is an unknown name: it gets a banner cell, but no data to fill it.
    QCOMPARE(qobject_cast<TQThreeBannerCell *>(table->viewAtRow(8))->bannerModels().size(), 0);
    auto *column = qobject_cast<TQCommonCell *>(table->viewAtRow(5));
    QCOMPARE(column->sectionHeader()->title()->stringValue(), QStringLiteral("编辑推荐"));
    QCOMPARE(qobject_cast<TQCommonCell *>(table->viewAtRow(7))->sectionHeader()->title()->stringValue(),
             QStringLiteral("通用栏目"));
    // The release time copied onto the album ends up in the column heading.
    QCOMPARE(qobject_cast<TQAlbumCell *>(table->viewAtRow(4))->sectionHeader()->columns().first(),
             QStringLiteral("最新发布(上次更新:2024-03-01)"));
    // One page load makes exactly one home request; init() emptied the list beforehand.
    QCOMPARE(service.requests("streaming/home/get").size(), 1);
}

// Does not go through loadPage, because the signal's argument is needed: false tells that the
// request failed.
void TestHomePage::failedRequestLeavesNoRows()
{
    service.setFault("streaming/home/get", ServiceFault::status(500));
    TQRecommendController page;
    QSignalSpy handled(&page, &TQRecommendController::homeDataHandled);
    page.view()->show();
    QVERIFY(handled.wait(5000));
    QCOMPARE(handled.first().first().toBool(), false);
    // Not even the carousel is laid out, whereas a reply without content still gives one row for
    // topBanners.
    QCOMPARE(page.recommendView()->recommendView()->numberOfRows(), 0);
}

void TestHomePage::tableViewMoveScrollsOnePoint()
{
    TQRecommendController page;
    TQRecommendView *view = loadPage(page);
    QVERIFY(view);
    QScrollBar *bar = view->recommendView()->verticalScrollBar();
    // A scroll bar clamps its value to its range, so the loaded rows have to be tall enough to
    // scroll to 102.
    bar->setValue(100);
    // Posted twice to show that the steps add up, 100 + 1 + 1 = 102. The value is read at once, so
    // the notification has to be handled before the post returns.
    NSNotificationCenter::defaultCenter()->postNotificationName("TableViewMove");
    NSNotificationCenter::defaultCenter()->postNotificationName("TableViewMove");
    QCOMPARE(bar->value(), 102);
}

// Takes one page from the normal layout to the large one and back, checking the heights the table
// holds after each change.
void TestHomePage::resizeRemeasuresEveryRow()
{
    // Registered before the page is built, so that the first measuring already uses this width,
    // and kept to the end because the later steps resize it.
    auto window = mainWindowOfWidth(1192);
    TQRecommendController page;
    TQRecommendView *view = loadPage(page);
    QVERIFY(view);
    TQTableView *table = view->recommendView();
    QCOMPARE(table->rectOfRow(1).height(), 284);
    QCOMPARE(table->rectOfRow(5).height(), 250);
    QCOMPARE(table->rectOfRow(7).height(), 250);

    window->resize(1800, 1000);
    // The notification is what makes the page measure again; the heights are checked with no event
    // loop in between.
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    QCOMPARE(table->rectOfRow(1).height(), 325);
    QCOMPARE(table->rectOfRow(5).height(), 300);
    QCOMPARE(table->rectOfRow(7).height(), 300); // not only the row at index 5
    // The rows lay themselves out for the large window too.
    QCOMPARE(qobject_cast<TQSongSheetCell *>(table->viewAtRow(1))->lineNumber(), 6);
    // The cells have to change along with the heights, or the taller rows would keep their normal
    // contents.
    QCOMPARE(qobject_cast<TQAlbumCell *>(table->viewAtRow(4))->lineNumber(), 20);

    // One pixel under 1800 is the normal layout again, so the limit itself counts as large and the
    // change works in both directions.
    window->resize(1799, 1000);
    NSNotificationCenter::defaultCenter()->postNotificationName("InfoNotification");
    QCOMPARE(table->rectOfRow(1).height(), 284);
}

CW_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
