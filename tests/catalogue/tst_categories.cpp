// The category tree and its result page: record sizes and the group height rule, the tab's rows
// and tag lines, the searches a title or tag sends, the request each filter and sort event
// makes, stale replies, the bar's states and a tile opening the album.
#include "TestHome.h"
#include "WindowPointer.h"
#include "helper_CatalogueFixture.h"

#include "catalogue/TQCateTopView.h"
#include "catalogue/TQCategoryController.h"
#include "catalogue/TQCategoryGridVC.h"
#include "catalogue/TQFilterAndSortVC.h"
#include "catalogue/TQFilterSectionView.h"
#include "catalogue/TQFilterTagItem.h"
#include "catalogue/idle/NSCusTableRowView.h"
#include "catalogue/idle/TQCategoryTopView.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQCollectionGrid.h"
#include "platform/NSImage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>

using namespace cataloguefixture;
// QTest data columns need a type known to the metatype system, and the `sent` column further down
// holds a QJsonObject.
Q_DECLARE_METATYPE(QJsonObject)

namespace {
QJsonObject tag(qint64 id, const QString &name)
{
    return QJsonObject{{"categoryId", id}, {"name", name}, {"icon", ""}};
}

// Every group gets the same groupId of 1, so the tests tell groups apart by name and position.
QJsonObject group(const QString &name, const QJsonArray &items)
{
    return QJsonObject{{"groupId", 1}, {"groupName", name}, {"items", items}};
}

// Gives null both when no page is open above the main one and when the last one is of another
// class. The pointer does not own the page, so do not use it after the page has been closed.
TQCategoryController *topResultPage()
{
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? nullptr : qobject_cast<TQCategoryController *>(up.last().get());
}

// What a bar tab paints: runs of painted rows inside the button, each with its leftmost and
// rightmost painted column. The tab's background is a plain 40/40/40.
struct Band
{
    // All four bounds are inclusive and are in the coordinates of the tab's parent, not of the
    // tab, so callers subtract the tab's own left edge before they compare margins.
    int top, bottom, left, right;
};
// Grabs the tab's parent rather than the tab, so the background behind the button is in the
// picture, and scans only the tab's rectangle. Widget coordinates are used directly as pixel
// coordinates, which holds at a device pixel ratio of 1.
QList<Band> paintedBands(const QWidget *tab)
{
    const QImage shot = tab->parentWidget()->grab().toImage();
    const QRect r = tab->geometry();
    QList<Band> bands;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int left = -1, right = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The three channel differences are summed: 50/50/50 gives 30 and still counts as
            // background, 51/50/50 gives 31 and counts as painted.
            if (qAbs(c.red() - 40) + qAbs(c.green() - 40) + qAbs(c.blue() - 40) > 30) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        // A row without painted pixels adds nothing, so the next painted row no longer adjoins the
        // last band and starts a new one. A single empty row is enough to split two bands.
        if (left < 0)
            continue;
        if (!bands.isEmpty() && bands.last().bottom == y - 1) {
            Band &b = bands.last();
            // The band grows down to this row and widens to cover it: a band spanning columns 10
            // to 20 that meets a row painted from 8 to 15 becomes 8 to 20.
            b = {b.top, y, qMin(b.left, left), qMax(b.right, right)};
        } else {
            bands.append({y, y, left, right});
        }
    }
    return bands;
}
} // namespace

// The tests share one service, one route recorder and one main window for the whole run. What a
// test leaves in the request log, the faults, the recorded albums or the open pages is cleared by
// init(); the window's width is not, so a test that changes it has to put it back.
class TestCategories : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void groupHeightRule_data();
    void groupHeightRule();
    void records();

    void tabShowsTheGroupsFromTheSecondOn();
    void titleAndTagOpenTheResultPage_data();
    void titleAndTagOpenTheResultPage();

    void requestPerFilterAndSortEvent_data();
    void requestPerFilterAndSortEvent();
    void chipAndMoreLabelStayInStep();
    void staleSearchIsDropped();
    void barStates();
    void barTabsTakePointerClicks_data();
    void barTabsTakePointerClicks();
    void barTabsShowTheirIconAboveTheTitle();
    void tileOpensAlbum();
    void collapsibleListAndRowView();

private:
    std::shared_ptr<TQCategoryController> openResultPage();
    // Plays one step of a test, written as text such as "option:1:0", on the page's filter bar.
    void runEvent(TQCategoryController *page, const QString &event);

    LocalService service;
    Routes routes;
    std::unique_ptr<QWidget> window;
};

// If the service does not start, the QVERIFY fails and Qt Test runs none of the test functions.
// The window width of 1400 is the one the layout expectations are worked out for.
void TestCategories::initTestCase()
{
    QVERIFY(startService(service));
    routes.install();
    window = mainWindowOfWidth(1400);
    auto main = std::make_shared<NSViewController>();
    main->view()->resize(1160, 700);
    main->view()->show();
    TQInterfaceSkipManager::shared()->insertAboverMainVC(main);
}

// Qt Test calls this before every test function and again before every data row, so each row
// starts with no result page open. It also removes the reply delay that staleSearchIsDropped sets
// and does not take back itself.
void TestCategories::init()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    service.clearRequests();
    service.clearFaults();
    routes.albums.clear();
}

// Each row gives the tag widths, the space limit, the zero-based line expected for each tag, and
// the height of the whole group.
void TestCategories::groupHeightRule_data()
{
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<double>("height");
    // In a window 1400 wide the limit is 1051.
    QTest::newRow("one line") << QList<double>{100, 200, 300} << 1051.0 << QList<int>{0, 0, 0} << 40.0;
    // The widths add up to 1003, so the remaining 48 of the 1051 is room the rule takes besides
    // the two tags. Exactly reaching the limit still fits; the next row has one more, 1004, and
    // wraps.
    QTest::newRow("sum equals the limit") << QList<double>{500, 503} << 1051.0 << QList<int>{0, 0} << 40.0;
    // The second line adds 45 to the height and the third, in the next row, adds 40: 40, 85, 125.
    // The height is therefore not a plain multiple of the line count.
    QTest::newRow("one more wraps") << QList<double>{500, 504} << 1051.0 << QList<int>{0, 1} << 85.0;
    QTest::newRow("third line, not past the edge")
        << QList<double>{476, 476, 476, 476, 476} << 1051.0 << QList<int>{0, 0, 1, 1, 2} << 125.0;
    QTest::newRow("no tags") << QList<double>{} << 1051.0 << QList<int>{} << 40.0;
    QTest::newRow("a tag wider than the row") << QList<double>{2000} << 1051.0 << QList<int>{0} << 40.0;
    // The same widths that wrap at 1051 stay on one line at 1451.
    QTest::newRow("wide window") << QList<double>{500, 504} << 1451.0 << QList<int>{0, 0} << 40.0;
}

void TestCategories::groupHeightRule()
{
    QFETCH(QList<double>, widths);
    QFETCH(double, limit);
    QFETCH(QList<int>, lines);
    QFETCH(double, height);
    QCOMPARE(TQCategorySubListModel::linesOfTags(widths, limit), lines);
    // Lines count from zero, so the last tag's line plus one is the number of lines: {0, 0, 1, 1,
    // 2} gives 3 and a height of 125. Without tags there is no last entry, and the test asks for
    // the height of one line.
    QCOMPARE(TQCategorySubListModel::heightOfLines(lines.isEmpty() ? 1 : lines.last() + 1), height);
    // Ties the 1051 used in the rows above to a window 1400 wide.
    QCOMPARE(TQCategorySubListModel::tagLimit(1400), 1051.0);
}

// Parses three hand-made categories: one with full, missing and empty tag lists, one without
// groups whose name stands under another key, and one whose first group has no tags. The checks
// cover both the fields read and the heights derived from them.
void TestCategories::records()
{
    const QJsonArray list{
        QJsonObject{{"categoryId", 7},
                    {"name", "N"},
                    {"sublist", QJsonArray{group("A", {tag(1, "a")}), group("B", {tag(2, "b")}),
                                           QJsonObject{{"groupId", 3}, {"groupName", "no items"}}, group("empty", {})}},
                    {"sub", QJsonArray{QJsonObject{{"categoryId", 71}, {"name", "s"}, {"parent", 7}}}}},
        QJsonObject{{"categoryId", 8}, {"categoryName", "by its own key"}},
        QJsonObject{{"categoryId", 9},
                    {"name", "first group without tags"},
                    {"sublist",
                     QJsonArray{QJsonObject{{"groupId", 4}, {"groupName", "no items"}}, group("C", {tag(3, "c")})}}},
    };
    const auto cats = TQCategoryModel::categoryModelsWithDict(list);
    QCOMPARE(cats.size(), 3);
    const auto &n = cats.first();
    QCOMPARE(n->categoryName, QString("N"));
    QCOMPARE(n->subLists.size(), 4);
    QCOMPARE(n->subLists.at(0)->cateAllH, 40.0);
    QCOMPARE(n->subLists.at(2)->cateAllH, 0.0);  // no "items": no row
    QCOMPARE(n->subLists.at(3)->cateAllH, 40.0); // empty "items": one empty line
    // The row shows the groups from the second on, and its height counts the first one too.
    QCOMPARE(n->categoryCellH, 70.0 + 40 + 40 + 0 + 40);
    QVERIFY(n->subLists.at(0)->categorySubs.first()->cateWidth > 0);
    // The entries under "sub" end up in songMenuCates, apart from the groups read from "sublist".
    QCOMPARE(n->songMenuCates.size(), 1);
    QCOMPARE(n->songMenuCates.first()->categoryId, qint64(71));
    QCOMPARE(cats.at(1)->categoryName, QString("by its own key"));
    // Without any groups only the fixed 70 remains.
    QCOMPARE(cats.at(1)->categoryCellH, 70.0);
    // A first group without tags adds nothing, though the row then has less room for the
    // groups it shows than their heights.
    QCOMPARE(cats.at(2)->categoryCellH, 70.0 + 0 + 40);
    // Alone, a tag is not measured and a category's height is not summed.
    QCOMPARE(TQCategorySubModel::categorySubModelWithDict(tag(1, "a").toVariantMap())->cateWidth, 0.0);
    // The same record that has a height of 190 when parsed in the list gives 0 here, so a caller
    // that needs the height has to go through categoryModelsWithDict.
    QCOMPARE(TQCategoryModel::categoryModelWithDict(list.first().toObject().toVariantMap())->categoryCellH, 0.0);
}

void TestCategories::tabShowsTheGroupsFromTheSecondOn()
{
    TQCategoryGridVC tab;
    // The spy is in place before the view is first asked for, so a signal sent as a result of that
    // is not missed.
    QSignalSpy shown(&tab, &TQCategoryGridVC::categoriesShown);
    tab.view()->resize(1096, 700);
    QVERIFY(shown.wait(5000));
    QCOMPARE(tab.rows().size(), 2);
    TQCategoryCell *cell = tab.rows().first();
    QCOMPARE(cell->title()->stringValue(), QString("古典与爵士全部"));
    // "风格", the first of the two groups, is left out, and the row is as high as what it shows.
    QCOMPARE(cell->groupRows().size(), 1);
    QCOMPARE(cell->groupRows().at(0)->leftTitle()->stringValue(), QString("编制"));
    // Tracks where the next row has to start: the rows are stacked from 0 without gaps, each as
    // high as its record's cateAllH.
    int y = 0;
    for (TQCateTopTwoCell *row : cell->groupRows()) {
        QCOMPARE(row->y(), y);
        QCOMPARE(row->height(), int(row->subListModel()->cateAllH));
        y += row->height();
        // Tags follow the lines their record holds and stay inside the row.
        int right = 68; // the group's name ends here
        for (TQButton *b : row->btns()) {
            QCOMPARE(b->y(), 0);
            // Each tag starts 10 after the previous edge, so the first one is at 78. If it were 60
            // wide, the edge would move to 138 and the next tag would start at 148.
            QCOMPARE(b->x(), right + 10);
            // QRect::right() is the last column inside the rectangle, hence the one added to get
            // the edge.
            right = b->geometry().right() + 1;
        }
    }
    QCOMPARE(cell->height(), int(cell->categoryModel()->categoryCellH));
    // The first group's height stays as blank space under the groups shown.
    QCOMPARE(cell->height(), 70 + int(cell->categoryModel()->subLists.first()->cateAllH) + y);
    // A wide window re-lays the tags out.
    window->resize(1800, 1000);
    tab.InfoNotificationAction();
    QCOMPARE(tab.rows().size(), 2);
    // The window is shared with the tests that follow, so its width goes back to 1400.
    window->resize(1400, 800);
}

// `group` counts the groups shown, not those in the record, so 0 is the category's second group. A
// title searches the whole category with subId 0, while a tag sends its own id and puts category,
// group and tag names in the header.
void TestCategories::titleAndTagOpenTheResultPage_data()
{
    QTest::addColumn<int>("group"); // -1: the title
    QTest::addColumn<int>("tag");
    QTest::addColumn<qint64>("subId");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("albums");
    QTest::newRow("title") << -1 << 0 << qint64(0) << "古典与爵士全部" << 2;
    QTest::newRow("first tag shown") << 0 << 0 << qint64(113) << "古典与爵士 - 编制 - 独奏" << 0;
    QTest::newRow("last tag shown") << 0 << 2 << qint64(115) << "古典与爵士 - 编制 - 交响乐" << 0;
}

void TestCategories::titleAndTagOpenTheResultPage()
{
    QFETCH(int, group);
    QFETCH(int, tag);
    QFETCH(qint64, subId);
    QFETCH(QString, header);
    QFETCH(int, albums);
    TQCategoryGridVC tab;
    QSignalSpy shown(&tab, &TQCategoryGridVC::categoriesShown);
    tab.view()->resize(1096, 700);
    tab.view()->show();
    QVERIFY(shown.wait(5000));
    // The tags get a real mouse click, for which the view has to be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(tab.view()));
    TQCategoryCell *cell = tab.rows().first();
    // Taken before the click, so that only searches sent from here on are looked at.
    const qsizetype searches = service.requests("streaming/category/search").size();
    if (group < 0)
        cell->titleClicked();
    else
        cwtest::clickCentre(cell->groupRows().at(group)->btns().at(tag));
    TQCategoryController *page = topResultPage();
    QVERIFY(page);
    // The reply may be in by the time the click's events are handled.
    const QJsonObject want{{"pId", 11},    {"subId", subId}, {"grade", 0},    {"pageNo", 0},    {"pageSize", 500},
                           {"format", ""}, {"bitrate", ""},  {"brandId", ""}, {"orderby", "DS"}};
    const auto sent = [&] {
        const auto all = service.requests("streaming/category/search").mid(searches);
        return std::any_of(all.begin(), all.end(), [&](const ServiceRequest &r) { return r.content() == want; });
    };
    QTRY_VERIFY(sent());
    QTRY_COMPARE(page->musicArray().size(), albums);
    QTRY_COMPARE(titleOf(page->topView()->choosedBtn()), header);
    // The tag text closes the page.
    page->topView()->choosedBtn()->click();
    // The page may be gone after the click, so the test asks for the top page again and leaves
    // `page` alone.
    QVERIFY(!topResultPage());
}

// Opens the result page of category 11 as a click on its title would, and waits for both its
// albums and its filter conditions. A timeout is not reported from here: the page is returned
// either way, and the calling test's own checks have to notice what is missing.
std::shared_ptr<TQCategoryController> TestCategories::openResultPage()
{
    auto page = std::make_shared<TQCategoryController>();
    // The spy has to exist before the request is made, or a quick reply would go unseen.
    QSignalSpy done(page.get(), &TQCategoryController::albumsShown);
    page->request_filterModels(11, 0, 0, QString(""), QString(""), QString(""), QString("DS"),
                               QString("古典与爵士全部"));
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    QSignalSpy conditions(page->filVC(), &TQFilterAndSortVC::conditionsLoaded);
    // QSignalSpy::wait() returns early only for a new signal. Waiting for one that has already
    // come would use up the full five seconds, and the conditions may well arrive while the albums
    // are awaited.
    if (done.isEmpty())
        done.wait(5000);
    if (conditions.isEmpty())
        conditions.wait(5000);
    return page;
}

// The text is split at the colons: "option:1:0" becomes chooseOption(1, 0), the format FLAC.
// Sections are 0 grades, 1 formats, 2 rates and 3 labels. "sort" and "more" take a row, "chip" a
// section, "reset" nothing. An unknown word does nothing, which the callers that count requests
// would see as a missing search.
void TestCategories::runEvent(TQCategoryController *page, const QString &event)
{
    TQFilterAndSortVC *bar = page->filVC();
    TQFilterView *panel = bar->filterView();
    const QStringList p = event.split(':');
    if (p.first() == "sort") {
        bar->sort();
        bar->sortView()->clickRow(p.at(1).toInt());
        bar->sort();
    } else if (p.first() == "option") {
        panel->chooseOption(p.at(1).toInt(), p.at(2).toInt());
    } else if (p.first() == "reset") {
        panel->resetFilter();
    } else if (p.first() == "chip") {
        panel->sectionView(p.at(1).toInt())->selectedBtn()->click();
    } else if (p.first() == "more") {
        // Choosing the single entry of this section opens the long label list and sends no search
        // itself; chooseBrand below does. That keeps "more" at one search per event, like the
        // others.
        panel->chooseOption(TQFilterView::MoreBrands, 0);
        TQMoreBrandView *more = panel->moreBrandView();
        QSignalSpy loaded(more, &TQMoreBrandView::brandsShown);
        // A failed check returns from this helper only, so the calling test carries on with its
        // next event.
        QVERIFY(loaded.wait(5000));
        more->chooseBrand(p.at(1).toInt());
        more->back();
    }
}

void TestCategories::requestPerFilterAndSortEvent_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QJsonObject>("sent"); // of the last request
    // Fills in the fields that stay the same in every row, so a row names only the five that
    // filter and sort events change.
    const auto want = [](const QJsonValue &grade, const QJsonValue &format, const QJsonValue &bitrate,
                         const QJsonValue &brand, const QJsonValue &order) {
        return QJsonObject{{"pId", 11},          {"subId", 0},       {"grade", grade},
                           {"pageNo", 0},        {"pageSize", 500},  {"format", format},
                           {"bitrate", bitrate}, {"brandId", brand}, {"orderby", order}};
    };
    // Options (from the service): grade "100" (text) and 200 (number); formats FLAC, DSF;
    // rates 24bit/96kHz, 24bit/48kHz, DSD64; labels 301 (number) and "302" (text).
    QTest::newRow("sort row 1") << QStringList{"sort:1"} << want(0, "", "", "", "LA");
    QTest::newRow("same sort row twice") << QStringList{"sort:4", "sort:4"} << want(0, "", "", "", "PD");
    // A grade goes out as a number whichever way the service gave it, unlike the label ids below,
    // which keep their type.
    QTest::newRow("grade given as text") << QStringList{"option:0:0"} << want(100, "", "", "", "");
    QTest::newRow("grade given as number") << QStringList{"option:0:1"} << want(200, "", "", "", "");
    // The chosen order stays in force and goes along with the later format choice.
    QTest::newRow("sort 2 then a format") << QStringList{"sort:2", "option:1:0"} << want(0, "FLAC", "", "", "LD");
    QTest::newRow("grade then a rate") << QStringList{"option:0:0", "option:2:2"} << want(100, "", "DSD64", "", "");
    QTest::newRow("second option of a section replaces the first")
        << QStringList{"option:1:0", "option:1:1"} << want(0, "DSF", "", "", "");
    QTest::newRow("label id stays a number") << QStringList{"option:3:0"} << want(0, "", "", 301, "");
    QTest::newRow("label id stays a text") << QStringList{"option:3:1"} << want(0, "", "", "302", "");
    // Reset clears the format but keeps the order chosen in the panel.
    QTest::newRow("sort 5 then reset") << QStringList{"option:1:0", "sort:5", "reset"} << want(0, "", "", "", "HD");
    QTest::newRow("reset with nothing chosen") << QStringList{"reset"} << want(0, "", "", "", "");
    // A label from the long list goes out with its own request only.
    QTest::newRow("more label sent in place of the section's")
        << QStringList{"option:3:0", "more:1"} << want(0, "", "", 302, "");
    QTest::newRow("later option sends no label after a more label")
        << QStringList{"more:1", "option:1:1"} << want(0, "DSF", "", "", "");
    QTest::newRow("later option sends the section's label after a more label")
        << QStringList{"option:3:0", "more:1", "option:1:1"} << want(0, "DSF", "", 301, "");
    QTest::newRow("label option after a more label") << QStringList{"more:1", "option:3:0"} << want(0, "", "", 301, "");
    // The chip removes only its own section's choice; the grade 200 from the other section is
    // still sent.
    QTest::newRow("chip clears its section")
        << QStringList{"option:1:0", "option:0:1", "chip:1"} << want(200, "", "", "", "");
    QTest::newRow("chip clears the label section")
        << QStringList{"option:3:1", "more:0", "chip:3"} << want(0, "", "", "", "");
}

// Opens a fresh page, plays the row's events one after the other and compares the searches the
// service logged with the expected one.
void TestCategories::requestPerFilterAndSortEvent()
{
    QFETCH(QStringList, events);
    QFETCH(QJsonObject, sent);
    auto page = openResultPage();
    // Makes sure the conditions have arrived, since the events pick options by index.
    QCOMPARE(page->filVC()->filterView()->filterModel()->grades.size(), 2);
    // The opening search is already in the log and must not count as one of the events.
    const int before = int(service.requests("streaming/category/search").size());
    for (const QString &e : events)
        runEvent(page.get(), e);
    // One search per event, each with all five values.
    QVERIFY(waitForRequests(service, "streaming/category/search", before + int(events.size())));
    const auto searches = service.requests("streaming/category/search");
    // The wait above is content with more requests than asked for, so the exact number is checked
    // separately.
    QCOMPARE(searches.size(), before + events.size());
    // Requests travel on parallel connections, so the service may see the last one sent before
    // an earlier one: the expected values must be among this run's requests.
    QList<QJsonObject> thisRun;
    for (qsizetype i = before; i < searches.size(); ++i)
        thisRun.append(searches.at(i).content());
    // JSON equality includes the type: brandId 302 and "302" are different values, which is what
    // tells the label rows apart.
    QVERIFY2(thisRun.contains(sent), qPrintable(QJsonDocument(sent).toJson(QJsonDocument::Compact)));
    // The header keeps the text of the opening search.
    QCOMPARE(titleOf(page->topView()->choosedBtn()), QString("古典与爵士全部"));
}

// A choice shows in three places: the section's chip, the isSelected flag of the record, and the
// tile in the grid. Clearing it through the chip has to reset all three, or the panel would show
// one thing and send another.
void TestCategories::chipAndMoreLabelStayInStep()
{
    auto page = openResultPage();
    TQFilterView *panel = page->filVC()->filterView();
    runEvent(page.get(), "option:1:0");
    TQFilterSectionView *format = panel->sectionView(TQFilterView::Formats);
    // isHidden() tells whether the chip itself was hidden. isVisible() would also be false
    // whenever a window or parent around it is not shown.
    QVERIFY(!format->selectedBtn()->isHidden());
    QCOMPARE(titleOf(format->selectedBtn()), QString("FLAC"));
    runEvent(page.get(), "chip:1");
    // No chip, and no choice in force either.
    QVERIFY(format->selectedBtn()->isHidden());
    QVERIFY(!panel->filterModel()->formats.first()->isSelected);
    auto *tile = qobject_cast<TQFilterTagItem *>(panel->sectionGrid(TQFilterView::Formats)->itemAt(0));
    QVERIFY(tile && !tile->isSelected());
    // A label from the long list leaves the label section's choice and chip as they were.
    runEvent(page.get(), "option:3:0");
    runEvent(page.get(), "more:1");
    TQFilterSectionView *labels = panel->sectionView(TQFilterView::Brands);
    QCOMPARE(titleOf(labels->selectedBtn()), QString("Harbour Records"));
    QVERIFY(panel->filterModel()->brands.first()->isSelected);
}

// Sends two searches whose replies arrive in reverse order and checks that the late reply to the
// earlier one does not replace the newer result.
void TestCategories::staleSearchIsDropped()
{
    auto page = openResultPage();
    // Only a search with the order "LA", which sort row 1 sends, is held back for 1500 ms; the one
    // from row 3 is answered without delay.
    service.setFault("streaming/category/search", ServiceFault::delayWhen(1500, QJsonObject{{"orderby", "LA"}}));
    // Created after the page has finished opening, so the first albumsShown is not counted.
    QSignalSpy shown(page.get(), &TQCategoryController::albumsShown);
    QSignalSpy dropped(page.get(), &TQCategoryController::staleReplyDropped);
    runEvent(page.get(), "sort:1"); // by name, answered late
    runEvent(page.get(), "sort:3"); // newest first, answered at once
    // Counted, not awaited one after the other: the late reply may come while the first is awaited.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 5000);
    // Checked again once the late reply is known to have been dropped: it must not have caused a
    // second showing.
    QCOMPARE(shown.size(), 1);
    QStringList names;
    for (const auto &m : page->musicArray())
        names << m->name;
    QCOMPARE(names, (QStringList{"Goldberg Variations", "Blue Train Sessions"}));
}

// Calls the tabs' actions directly and checks position and selection after each. Closed, the bar's
// view keeps only its left 64 within the host; open, it takes the right 549 at full height. In a
// host 1160 wide that puts x at 1096 and 611.
void TestCategories::barStates()
{
    auto page = openResultPage();
    TQFilterAndSortVC *bar = page->filVC();
    QWidget *hostView = page->view();
    QCOMPARE(bar->view()->width(), 560);
    QCOMPARE(bar->view()->x(), hostView->width() - 64);
    bar->sort();
    QVERIFY(bar->isOpen() && bar->sortBtn()->selected() && !bar->sortView()->isHidden());
    QCOMPARE(bar->view()->geometry(), QRect(hostView->width() - 549, 0, 549, hostView->height()));
    bar->filter(); // switches panels, stays open
    QVERIFY(bar->isOpen() && !bar->sortBtn()->selected() && bar->filterBtn()->selected());
    QVERIFY(bar->sortView()->isHidden() && !bar->filterView()->isHidden());
    // Closing from inside the panel has to clear the tab's selection as well, so that the next use
    // of the tab opens the panel again.
    bar->filterView()->closePress();
    QVERIFY(!bar->isOpen() && !bar->filterBtn()->selected());
    QCOMPARE(bar->view()->x(), hostView->width() - 64);
    bar->filter(); // opens again at the first click
    QVERIFY(bar->isOpen());
    bar->filter();
    QVERIFY(!bar->isOpen());

    // A bar with the filter tab only.
    auto otherHost = std::make_shared<NSViewController>();
    otherHost->view()->resize(900, 600);
    otherHost->view()->show();
    auto filterOnly = TQFilterAndSortVC::OptionalFilter(true, false, otherHost.get());
    // Without the sort tab both of its pointers are null, so code working on such a bar has to
    // check them before use.
    QVERIFY(!filterOnly->sortView() && !filterOnly->sortBtn());
    QVERIFY(filterOnly->filterBtn());
    const QRect tab = filterOnly->filterBtn()->parentWidget()->geometry();
    // QRect::bottom() is the last row inside, so this is the free space below the tab's box in a
    // host 600 high: 88.
    QCOMPARE(600 - tab.bottom() - 1, 88);
    QList<QString> orders;
    filterOnly->setGridFilter([&](const QVariant &, const QVariant &, const QVariant &, const QVariant &,
                                  const QVariant &order) { orders << order.toString(); });
    // The caller passes four values and the bar adds the order as the fifth. With no sort panel
    // that is an empty text, and the callback runs exactly once.
    filterOnly->filterGrade(QString(""), QString(""), QString("FLAC"), QString(""));
    QCOMPARE(orders, QList<QString>{""});
}

void TestCategories::barTabsTakePointerClicks_data()
{
    // Clicks in order: "sort" / "filter" are the tabs, "x sort" / "x filter" the panels' close buttons.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("open"); // "" closed
    QTest::newRow("sort") << QStringList{"sort"} << "sort";
    QTest::newRow("sort then filter") << QStringList{"sort", "filter"} << "filter";
    QTest::newRow("filter then sort") << QStringList{"filter", "sort"} << "sort";
    QTest::newRow("filter, close, sort") << QStringList{"filter", "x filter", "sort"} << "sort";
    QTest::newRow("sort, close, filter") << QStringList{"sort", "x sort", "filter"} << "filter";
    QTest::newRow("filter twice closes") << QStringList{"filter", "filter"} << "";
    QTest::newRow("sort, filter, sort") << QStringList{"sort", "filter", "sort"} << "sort";
    QTest::newRow("filter, sort, close, filter") << QStringList{"filter", "sort", "x sort", "filter"} << "filter";
}

// Real pointer clicks on the window: the hit test decides which widget gets them, so a box
// stacked over a tab shows up here and not when the tab's action is called directly.
void TestCategories::barTabsTakePointerClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, open);
    auto page = openResultPage();
    TQFilterAndSortVC *bar = page->filVC();
    QWidget *top = bar->view()->window();
    top->show();
    QVERIFY(QTest::qWaitForWindowExposed(top));
    // Sent to the native window at the target's centre, not to the widget itself. windowHandle()
    // exists only once the window has been created, so the window is shown and exposed first.
    const auto click = [top](QWidget *target) {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    };
    const auto uncovered = [top](QWidget *target) {
        QWidget *hit = top->childAt(target->mapTo(top, target->rect().center()));
        // childAt() returns the deepest widget at the point, which may be a child of the tab. When
        // it finds nothing, the tab counts as covered.
        return hit == target || target->isAncestorOf(hit);
    };
    for (const QString &step : clicks) {
        if (step == "sort")
            click(bar->sortBtn());
        else if (step == "filter")
            click(bar->filterBtn());
        else
            click(bar->view()->findChild<QWidget *>(step == "x sort" ? "closeSort" : "closeFilter"));
        // Both tabs are checked after every step, not only at the end, so a failure names the
        // click that caused it.
        QVERIFY2(uncovered(bar->sortBtn()), qPrintable("sort tab covered after " + step));
        QVERIFY2(uncovered(bar->filterBtn()), qPrintable("filter tab covered after " + step));
        // The click leaves one tab hovered and maybe selected: every look has its image and
        // still shows the title under it.
        for (TQButton *tab : {bar->sortBtn(), bar->filterBtn()}) {
            QVERIFY2(NSImage::exists(tab->shownImageName()), qPrintable(tab->shownImageName()));
            QVERIFY2(paintedBands(tab).size() == 2, qPrintable(tab->objectName() + " lost its title after " + step));
        }
    }
    QCOMPARE(bar->isOpen(), !open.isEmpty());
    QCOMPARE(bar->sortBtn()->selected(), open == "sort");
    QCOMPARE(bar->filterBtn()->selected(), open == "filter");
    if (open.isEmpty()) { // closing slides the panel away, it does not hide it
        QCOMPARE(bar->view()->x(), page->view()->width() - 64);
    } else {
        QCOMPARE(bar->sortView()->isVisible(), open == "sort");
        QCOMPARE(bar->filterView()->isVisible(), open == "filter");
    }
    QCOMPARE(bar->sortBtn()->text(), QStringLiteral("排序"));
    QCOMPARE(bar->filterBtn()->text(), QStringLiteral("筛选"));
}

void TestCategories::barTabsShowTheirIconAboveTheTitle()
{
    auto page = openResultPage();
    TQFilterAndSortVC *bar = page->filVC();
    for (TQButton *tab : {bar->sortBtn(), bar->filterBtn()}) {
        const QList<Band> bands = paintedBands(tab);
        QCOMPARE(bands.size(), 2); // the icon, then the title under it
        const Band &icon = bands.at(0);
        // The bounds are inclusive, so a difference below 16 allows an icon of up to 16 rows or
        // columns.
        QVERIFY(icon.bottom - icon.top < 16);
        QVERIFY(icon.right - icon.left < 16);
        const QRect r = tab->geometry();
        // Compares the free columns on both sides of the icon: in a tab spanning columns 0 to 63,
        // an icon from 24 to 39 leaves 24 on each side. A difference of up to 2 is accepted for
        // rounding.
        QVERIFY(qAbs((icon.left - r.left()) - (r.right() - icon.right)) <= 2);  // centred
        QVERIFY(bands.at(1).right - bands.at(1).left > icon.right - icon.left); // two characters
    }
}

void TestCategories::tileOpensAlbum()
{
    auto page = openResultPage();
    QCOMPARE(page->musicArray().size(), 2);
    page->cateCollectionView()->selectItem(1);
    // The route recorder notes the id and hands back an empty page, so this checks the id asked
    // for and not the album page.
    QCOMPARE(routes.albums, QList<qint64>{page->musicArray().at(1)->musicId});
    QVERIFY(page->cateCollectionView()->selectionIndexes().isEmpty());
    // The id is above 4294967295, so it would not survive a 32-bit integer anywhere on the way.
    QCOMPARE(page->musicArray().at(1)->musicId, qint64(5000000003));
}

void TestCategories::collapsibleListAndRowView()
{
    // Declared before the list that holds its address, and therefore destroyed after it.
    struct Spy : TQCateSecondChooseDelegate
    {
        QList<bool> retracted;
        void cateChoose(qint64, const QString &) override {}
        void retractCategory(bool collapsed) override { retracted << collapsed; }
    } spy;
    const auto cats = TQCategoryModel::categoryModelsWithDict(QJsonArray{QJsonObject{
        {"categoryId", 7},
        {"name", "N"},
        {"sublist", QJsonArray{group("A", {tag(1, "a")}), group("B", {tag(2, "b")}), group("C", {tag(3, "c")})}}}});
    QList<TQCategoryTopView::Group> groups;
    for (const auto &g : cats.first()->subLists)
        groups << g;
    TQCategoryTopView list;
    list.resize(900, 400);
    list.setDelegate(&spy);
    list.setCategories(groups.mid(0, 2));
    QCOMPARE(list.groupRows().size(), 2);
    // upDown() toggles the state: the first call collapses the list and removes its rows, the
    // second brings them back from the groups set last.
    list.collapseRow()->upDown();
    QVERIFY(list.isCollapsed());
    QCOMPARE(list.groupRows().size(), 0);
    list.setCategories(groups); // while collapsed: kept for later, not shown
    QCOMPARE(list.groupRows().size(), 0);
    list.collapseRow()->upDown();
    QCOMPARE(list.groupRows().size(), 3);
    QCOMPARE(list.groupRows().at(2)->leftTitle()->stringValue(), QString("C"));
    // One report per toggle; setting new groups while collapsed sends none.
    QCOMPARE(spy.retracted, (QList<bool>{true, false}));

    NSCusTableRowView refusing;
    refusing.resize(600, 60);
    // The row view has not been told to appear, so it deletes a button added to it. QPointer turns
    // null when that happens, and the check retries because the deletion need not be immediate.
    QPointer<QPushButton> refused = new QPushButton(&refusing);
    QTRY_VERIFY(refused.isNull());
    NSCusTableRowView keeping;
    keeping.resize(600, 60);
    keeping.setIsAppear(true);
    auto *kept = new QPushButton(&keeping);
    // The button is fitted to the right edge and centred vertically: in a row of 600 by 60, a 50
    // by 50 button lands at x 600 - 50 = 550 and y (60 - 50) / 2 = 5.
    QTRY_COMPARE(kept->geometry(), QRect(550, 5, 50, 50));
}

CW_TEST_MAIN(TestCategories)
#include "tst_categories.moc"
