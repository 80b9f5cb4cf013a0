// The song lists tab against the local service: its first load, tile sizes by window width, the
// category popover and its picks, late replies of an earlier pick, and a tile's click.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SongListFixture.h"

#include "catalogue/TQCateTopTwoCell.h"
#include "catalogue/idle/TQCateTopThreeCell.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSongSheetItem.h"
#include "platform/NSNotificationCenter.h"
#include "songlists/TQSongMenuCateVC.h"
#include "songlists/TQSongMenuController.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuTagItem.h"
#include "songlists/TQSongMenuTagSectionView.h"
#include "songlists/TQSongMenuTopView.h"
#include "songlists/idle/TQSongMenuCateView.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace songlistfixture;

// Runs the tab controller on its own, outside the discover page, with one service and one window
// for all cases. Each case builds a fresh tab through loadedTab() and waits until the lists and
// the category groups it needs are in. Picks are made either through the popover or directly on
// the top view, and their effect is read from the tab's items, the tag button's label and the
// requests the service recorded.
class TestSongMenuTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void firstLoad();
    void tileSizeByWidth_data();
    void tileSizeByWidth();
    void popoverBeforeAndAfterCategories();
    void popoverTagsWrapAcrossItsWidth_data();
    void popoverTagsWrapAcrossItsWidth();
    void picks_data();
    void picks();
    void lateReplyOfEarlierPickLoses();
    void tileClickOpensDetail();
    void olderCategoryTable();

private:
    std::unique_ptr<TQSongMenuController> loadedTab();
    LocalService service;
    std::unique_ptr<QWidget> window;
};

void TestSongMenuTab::initTestCase()
{
    QVERIFY(startService(service));
    showContentArea();
    window = mainWindowOfWidth(1192);
}

// Request counts are compared exactly, so the record is emptied before each case. Open pages are
// removed because tileClickOpensDetail() expects its page to be the only one on the stack.
void TestSongMenuTab::init()
{
    logIn();
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

// Returns before any reply is in, despite the name. Callers wait for items() or songCateModels()
// themselves, which lets popoverBeforeAndAfterCategories() act while the groups are still on their
// way.
std::unique_ptr<TQSongMenuController> TestSongMenuTab::loadedTab()
{
    auto tab = std::make_unique<TQSongMenuController>();
    tab->view()->resize(1000, 700);
    return tab;
}

void TestSongMenuTab::firstLoad()
{
    auto tab = loadedTab();
    QTRY_COMPARE(tab->items().size(), 3);
    QTRY_COMPARE(tab->songCateModels().size(), 2);
    const auto sent = service.requests("streaming/musiclist/find_by_category");
    QCOMPARE(sent.size(), 1);
    // Category 0 stands for every list, the same id that the "全部歌单" pick sends in picks().
    QCOMPARE(sent.first().content(), (QJsonObject{{"categoryId", 0}, {"pageNo", 0}, {"pageSize", 30}}));
    QCOMPARE(service.requests("streaming/musiclist/get_categories").size(), 1);
    QCOMPARE(tab->musicSheet()->itemCount(), 3);
    auto *first = qobject_cast<TQSongSheetItem *>(tab->musicSheet()->itemAt(0));
    QVERIFY(first);
    QCOMPARE(first->name()->stringValue(), QStringLiteral("清晨的巴赫"));
    QCOMPARE(tab->items().first()->introduction, QStringLiteral("Bach for the first coffee."));
    QCOMPARE(tab->topView()->tagBtn()->text(), QStringLiteral("全部歌单"));
}

void TestSongMenuTab::tileSizeByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    QTest::newRow("1799") << 1799 << 204;
    // The larger tile belongs to a width of exactly 1800; one pixel less or more gives 204.
    QTest::newRow("1800") << 1800 << 227;
    QTest::newRow("1801") << 1801 << 204;
}

void TestSongMenuTab::tileSizeByWidth()
{
    QFETCH(int, width);
    QFETCH(int, side);
    auto tab = loadedTab();
    window->resize(width, 800);
    // The tile size is read after this notification, so the case posts it by hand once the window
    // has its new width, and again after going back to 1192.
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    QCOMPARE(tab->musicSheet()->itemSize(), QSize(side, side));
    window->resize(1192, 800);
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    QCOMPARE(tab->musicSheet()->itemSize(), QSize(204, 204));
}

void TestSongMenuTab::popoverBeforeAndAfterCategories()
{
    // Holds the groups back for 1.5 seconds, so the first opening finds none.
    service.setFault("streaming/musiclist/get_categories", ServiceFault::delay(1500));
    auto tab = loadedTab();
    TQSongMenuTopView *top = tab->topView();
    top->upDown();
    QVERIFY(top->arrowBtn()->selected());
    QVERIFY(top->cateVC());
    QCOMPARE(top->cateVC()->sectionGrids().size(), 0); // only "全部歌单"
    TQPopoverManager::shared()->hidePopover();
    QVERIFY(!top->arrowBtn()->selected()); // closing changes nothing else
    QCOMPARE(top->tagBtn()->text(), QStringLiteral("全部歌单"));
    QTRY_COMPARE_WITH_TIMEOUT(tab->songCateModels().size(), 2, 5000);
    // The second opening must show the groups that arrived after the first, so contents built
    // without them cannot simply be reused as they were.
    top->upDown();
    TQSongMenuCateVC *cate = top->cateVC().get();
    QCOMPARE(cate->sectionHeaders().size(), 2);
    QCOMPARE(cate->sectionHeaders().at(0)->wholeTagName()->stringValue(), QStringLiteral("风格"));
    QCOMPARE(cate->sectionGrids().at(0)->itemCount(), 2);
    // The groups hold two tags and one, in the same order as their headers.
    QCOMPARE(cate->sectionGrids().at(1)->itemCount(), 1);
    auto *tag = qobject_cast<TQSongMenuTagItem *>(cate->sectionGrids().at(0)->itemAt(1));
    QCOMPARE(tag->tagName()->stringValue(), QStringLiteral("爵士"));
    TQPopoverManager::shared()->hidePopover();
}

void TestSongMenuTab::popoverTagsWrapAcrossItsWidth_data()
{
    QTest::addColumn<int>("extraTags"); // 0: the service's groups only
    QTest::addColumn<QList<int>>("rowsPerGroup");
    // Each list has one number per group. The service's own two groups hold two tags and one, so
    // both stay at a single row, and the extra tags form a third group.
    QTest::newRow("the service's groups") << 0 << QList<int>{1, 1};
    // 539 / 60: eight tags to a row.
    QTest::newRow("eight fill one row") << 8 << QList<int>{1, 1, 1};
    // Eight tags of 60 take 480 of the 539 pixels; a ninth would need 540, one too many. Twenty
    // tags fill rows of 8, 8 and 4.
    QTest::newRow("the ninth wraps") << 9 << QList<int>{1, 1, 2};
    QTest::newRow("twenty") << 20 << QList<int>{1, 1, 3};
}

// The first opening, before any resize, must already lay the tags out at the popover's width.
void TestSongMenuTab::popoverTagsWrapAcrossItsWidth()
{
    QFETCH(int, extraTags);
    QFETCH(QList<int>, rowsPerGroup);
    auto tab = loadedTab();
    QTRY_COMPARE(tab->songCateModels().size(), 2);
    TQSongMenuTopView *top = tab->topView();
    if (extraTags) {
        QJsonArray sub;
        for (int i = 0; i < extraTags; ++i)
            sub.append(QJsonObject{{"categoryId", 900 + i}, {"name", QStringLiteral("标签%1").arg(i)}});
        // A copy of the groups is extended and handed back before the popover opens, so the first
        // layout already includes the added group.
        auto menus = top->songMenus();
        menus << TQSongParentCateModel::SongParentCateModelWithDict(QJsonObject{{"name", "场景"}, {"sub", sub}});
        top->setSongMenus(menus);
    }
    top->upDown();
    TQSongMenuCateVC *cate = top->cateVC().get();
    QWidget *content = cate->cateView()->widget();
    // The width is checked first because every row count below follows from it.
    QCOMPARE(cate->cateView()->viewport()->width(), 539);
    QCOMPARE(cate->sectionGrids().size(), rowsPerGroup.size());
    for (int s = 0; s < rowsPerGroup.size(); ++s) {
        TQCollectionGrid *grid = cate->sectionGrids().at(s);
        const int n = grid->itemCount();
        // The map keeps its keys sorted, so its values come out from the top row to the bottom
        // one.
        QMap<int, int> perRow; // top -> tags on that row
        for (int i = 0; i < n; ++i) {
            // Positions are taken relative to the scrolled content, which gives the tags of all
            // groups one common origin.
            const QRect r(grid->itemAt(i)->mapTo(content, QPoint(0, 0)), grid->itemAt(i)->size());
            // QRect::right() is the last pixel inside, so 538 is the furthest a tag may reach.
            QVERIFY2(r.right() < 539, qPrintable(QStringLiteral("group %1 tag %2 at %3").arg(s).arg(i).arg(r.x())));
            ++perRow[r.top()];
        }
        QCOMPARE(perRow.size(), rowsPerGroup.at(s));
        // Every row but the last must be full. With n = 20 the expected counts are min(8, 20) = 8,
        // min(8, 12) = 8 and min(8, 4) = 4.
        for (int row = 0; row < perRow.size(); ++row)
            QCOMPARE(perRow.values().at(row), qMin(8, n - 8 * row));
        // The next header starts below the last row.
        if (s + 1 < rowsPerGroup.size())
            QCOMPARE(cate->sectionHeaders().at(s + 1)->y(), grid->y() + 40 * rowsPerGroup.at(s));
    }
    TQPopoverManager::shared()->hidePopover();
}

void TestSongMenuTab::picks_data()
{
    QTest::addColumn<int>("section"); // -1: "全部歌单"
    QTest::addColumn<int>("tag");
    QTest::addColumn<qint64>("categoryId");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("lists");
    // The label joins the group's name and the tag's. Section and tag are positions in the
    // popover, while the category id is what the request must carry.
    QTest::newRow("a tag") << 0 << 1 << 212LL << "风格 - 爵士" << 1;
    QTest::newRow("a tag of another group") << 1 << 0 << 221LL << "心情 - 安静" << 2;
    QTest::newRow("every list") << -1 << 0 << 0LL << "全部歌单" << 3;
}

void TestSongMenuTab::picks()
{
    QFETCH(int, section);
    QFETCH(int, tag);
    QFETCH(qint64, categoryId);
    QFETCH(QString, label);
    QFETCH(int, lists);
    auto tab = loadedTab();
    QTRY_COMPARE(tab->songCateModels().size(), 2);
    QTRY_COMPARE(tab->items().size(), 3);
    // Away from "全部歌单" first, so the last row shows the way back.
    tab->topView()->pick(211, QStringLiteral("风格 - 古典"));
    // Waits for the first pick to finish, so that its request is among those cleared next and its
    // reply cannot be taken for that of the pick under test.
    QTRY_COMPARE(tab->items().size(), 1);
    service.clearRequests();
    tab->topView()->upDown();
    TQSongMenuCateVC *cate = tab->topView()->cateVC().get();
    if (section < 0)
        cate->allButton()->click();
    else
        cate->sectionGrids().at(section)->selectItem(tag);
    QVERIFY(!tab->topView()->arrowBtn()->selected()); // the popover closed
    QCOMPARE(tab->topView()->tagBtn()->text(), label);
    // The spy may start after the pick, because the reply is handled only when wait() runs the
    // event loop.
    QSignalSpy changed(tab.get(), &TQSongMenuController::itemsChanged);
    QVERIFY(changed.wait(5000));
    QCOMPARE(tab->items().size(), lists);
    const auto sent = service.requests("streaming/musiclist/find_by_category");
    // One pick sends one request, and closing the popover adds none.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().content(), (QJsonObject{{"categoryId", categoryId}, {"pageNo", 0}, {"pageSize", 30}}));
}

// Two picks overlap, and the reply to the first comes last. The tab must keep the lists of the
// second: category 212 has one list and 221 has two, so the item count shows which reply won.
void TestSongMenuTab::lateReplyOfEarlierPickLoses()
{
    auto tab = loadedTab();
    QTRY_COMPARE(tab->items().size(), 3);
    service.setFault("streaming/musiclist/find_by_category", ServiceFault::delay(800));
    // Created after the first load is in, so the two deliveries awaited below are those of the two
    // picks.
    cwtest::NetworkWatch net;
    tab->topView()->pick(212, QStringLiteral("风格 - 爵士")); // slow
    // Two requests are the first load and the slow pick. The fault may be lifted only once the
    // service has received the slow one, or that pick would be answered without delay.
    QTRY_COMPARE(service.requests("streaming/musiclist/find_by_category").size(), 2);
    service.clearFaults();
    tab->topView()->pick(221, QStringLiteral("心情 - 安静")); // answered first
    QSignalSpy changed(tab.get(), &TQSongMenuController::itemsChanged);
    QVERIFY(changed.wait(5000));
    QCOMPARE(tab->items().size(), 2);
    QVERIFY(net.waitDelivered("streaming/musiclist/find_by_category", 2)); // the slow reply has come and gone
    // The slow reply was delivered without another itemsChanged, so it was dropped and not shown
    // for a moment and then replaced.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(tab->items().size(), 2);
    QCOMPARE(tab->items().first()->musiclistId, 6000000001LL);
    QCOMPARE(tab->topView()->tagBtn()->text(), QStringLiteral("心情 - 安静"));
}

void TestSongMenuTab::tileClickOpensDetail()
{
    auto tab = loadedTab();
    QTRY_COMPARE(tab->items().size(), 3);
    tab->musicSheet()->selectItem(1);
    // The click acts through the selection, which is emptied again once the page has opened.
    QCOMPARE(tab->musicSheet()->selectionIndexes().size(), 0); // no tile stays selected
    const auto &stack = TQInterfaceSkipManager::shared()->upVcs();
    QCOMPARE(stack.size(), 1);
    QVERIFY(std::dynamic_pointer_cast<TQSongMenuDetailVC>(stack.last()));
    QTRY_COMPARE(service.requests("streaming/musiclist/get_detail").size(), 1);
    // Going through QVariant reads the id whether it was sent as a number or as text. Tile 1 is
    // the second list, 6000000002.
    QCOMPARE(service.requests("streaming/musiclist/get_detail")
                 .first()
                 .content()
                 .value("musiclistId")
                 .toVariant()
                 .toLongLong(),
             6000000002LL);
}

// Feeds the groups a tab has loaded to a table view that stands alone and is not part of that tab.
void TestSongMenuTab::olderCategoryTable()
{
    auto tab = loadedTab();
    QTRY_COMPARE(tab->songCateModels().size(), 2);
    TQSongMenuCateView table;
    table.resize(800, 400);
    table.setCategories(tab->songCateModels());
    TQTableView *rows = table.cateTableView();
    // Two groups and one closing row make three. The closing row has a cell class of its own,
    // which the casts below tell apart.
    QCOMPARE(rows->numberOfRows(), 3); // one per group and the collapse row
    QVERIFY(qobject_cast<TQCateTopTwoCell *>(rows->viewAtRow(0)));
    QVERIFY(qobject_cast<TQCateTopTwoCell *>(rows->viewAtRow(1)));
    QVERIFY(qobject_cast<TQCateTopThreeCell *>(rows->viewAtRow(2)));
    QCOMPARE(rows->rectOfRow(2).height(), 40);
}

CW_TEST_MAIN(TestSongMenuTab)
#include "tst_songmenutab.moc"
