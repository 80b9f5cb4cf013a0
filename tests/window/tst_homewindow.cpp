// The home tab in the main window, driven by the pointer at the places the rows draw their parts:
// the page stays where the user left it while a row's menu comes and goes, the column rows show
// the four tiles that fit, and the more-albums page scrolls with no scroller in sight.
#include "Painted.h"
#include "TestHome.h"
#include "WindowPointer.h"

#include "LocalService.h"
#include "ServiceContext.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQBubbleView.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTableView.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQViewsInSight.h"
#include "home/TQAlbumCell.h"
#include "home/TQCarouselCell.h"
#include "home/TQCollectionHeader.h"
#include "home/TQCommonCell.h"
#include "home/TQRecommendController.h"
#include "home/TQRecommendMoreVC.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSingleSongItem.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQProgressHUD.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {
TQRecommendView *homeView()
{
    TQRecommendController *home = TQFirstMenuController::shared()->recommendController();
    return home ? home->recommendView() : nullptr;
}

template <class Cell> Cell *firstRow(TQTableView *table)
{
    for (int r = 0; r < table->numberOfRows(); ++r)
        if (auto *cell = qobject_cast<Cell *>(table->viewAtRow(r)))
            return cell;
    return nullptr;
}

// Scrolls the page as the user would, until the widget's top stands `below` under the page's top.
void scrollTo(TQTableView *table, QWidget *w, int below)
{
    QScrollBar *bar = table->verticalScrollBar();
    bar->setValue(bar->value() + w->mapTo(table->viewport(), QPoint()).y() - below);
}

// Counts the window's drawing passes and the widgets each drew while it lives.
struct DrawnWatch : QObject
{
    QWidget *window = nullptr;
    int passes = 0;
    QSet<QWidget *> painted;
    explicit DrawnWatch(QWidget *w) : window(w) { QCoreApplication::instance()->installEventFilter(this); }
    ~DrawnWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == window)
            ++passes;
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.insert(static_cast<QWidget *>(watched));
        return false;
    }
};

// The colours drawn along a line across the part of the banner strip in sight, 40 below its top.
QList<QRgb> stripLine(TQCarouselView *strip)
{
    QWidget *window = strip->window();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QRgb> line;
    const QRect seen = strip->partInSight();
    for (int x = seen.left(); x <= seen.right(); ++x) {
        const QPoint at = strip->mapTo(window, QPoint(x, 40));
        if (shot.rect().contains(at))
            line << shot.pixel(at);
    }
    return line;
}

// The label draws its whole text, and all of the label is in sight.
bool drawnWhole(const TQBaseTextField *label)
{
    const QString text = label->stringValue();
    return label->shownText() == text && label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width()
           && TQViewsInSight::rectInSight(label) == label->rect();
}

QMenu *shownMenu()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
            return menu;
    return nullptr;
}
} // namespace

class HomeWindowTest : public QObject
{
    Q_OBJECT
    LocalService svc;

    QWidget *window() const { return TQMainWindowController::shared()->window(); }

    // The window at `width` (1192 or 1800), once the rows have been told of the new size.
    bool resizeWindow(int width)
    {
        if (window()->width() == width)
            return true;
        QObject observer;
        bool told = false;
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "InfoNotification",
                                                           [&](const NSNotification &) { told = true; });
        window()->resize(width, width == 1800 ? 1000 : 720);
        const bool ok = QTest::qWaitFor([&] { return told; }, 5000);
        NSNotificationCenter::defaultCenter()->removeObserver(&observer);
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(svc.start(0));
        // An alert of the start (a newer version) would hold the window's input: it is answered.
        TQAlertPresenter::setTestHook([](TQAlertPresenter *a) { a->buttons().first()->click(); });
        NSUserDefaults::standardUserDefaults()->setObject(svc.baseUrl(), QStringLiteral("APIBaseURL"));
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-home"}, {"userName", "首页"}});
        window()->resize(1192, 720);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTRY_VERIFY(homeView() && homeView()->recommendView()->numberOfRows() > 5);
    }

    void cleanup()
    {
        QVERIFY(resizeWindow(1192));
        if (QMenu *menu = shownMenu())
            menu->close();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }

    // A row's "···" menu opened and closed with Escape after another control of the row took the
    // pointer's click: the page does not move, and the menu acts on the row it was opened from.
    void menuLeavesThePageWhereItWas_data()
    {
        QTest::addColumn<QString>("firstClick"); // the control clicked before "···"
        QTest::newRow("more alone") << "";
        QTest::newRow("heart, then more") << "likeBtn";
        QTest::newRow("more twice") << "moreBtn";
    }
    void menuLeavesThePageWhereItWas()
    {
        QFETCH(QString, firstClick);
        TQTableView *table = homeView()->recommendView();
        auto *singles = firstRow<TQSingleSongCell>(table);
        QVERIFY(singles);
        QCOMPARE(singles->currentIndex(), qint64(0)); // "推荐"
        auto *row = qobject_cast<TQSingleSongItem *>(singles->musicList()->itemAt(1));
        QVERIFY(row);
        scrollTo(table, row, 200);
        const int before = table->verticalScrollBar()->value();
        QVERIFY(before > 0);
        QVERIFY(before < table->verticalScrollBar()->maximum());

        cwtest::moveTo(row, row->rect().center());
        QTRY_VERIFY(row->optionView()->isVisible());
        if (!firstClick.isEmpty()) {
            cwtest::clickCentre(row->optionView()->findChild<TQButton *>(firstClick));
            if (QMenu *menu = shownMenu())
                QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!shownMenu());
            QCOMPARE(table->verticalScrollBar()->value(), before);
            cwtest::moveTo(row, row->rect().center());
            QTRY_VERIFY(row->optionView()->isVisible());
        }
        cwtest::clickCentre(row->moreBtn());
        QTRY_VERIFY(shownMenu());
        QMenu *menu = shownMenu();
        // The pointer goes over to the menu: the row loses its hover and hides its controls.
        cwtest::moveTo(menu, menu->rect().center());
        QTRY_VERIFY(!row->optionView()->isVisible());
        QCOMPARE(table->verticalScrollBar()->value(), before);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!shownMenu());
        // The row is drawn again (not the viewport: the page it shows covers it, opaque, so the
        // viewport's own update draws nothing, and only another update passing by would do).
        QVERIFY(cwtest::waitPainted(row));
        QCOMPARE(table->verticalScrollBar()->value(), before);
        // The row the menu was for is still in sight, where it was.
        QVERIFY(table->viewport()->rect().contains(QRect(row->mapTo(table->viewport(), QPoint()), row->size())));
    }

    // At 1192 and 1800 the column rows show four tiles side by side, and a click on the fourth,
    // where it is drawn, opens what it points to.
    void columnRowShowsFourTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("clipWidth");
        QTest::newRow("1192") << 1192 << 4 * 204 + 3 * 24;
        QTest::newRow("1800") << 1800 << 4 * 356 + 3 * 24;
    }
    void columnRowShowsFourTiles()
    {
        QFETCH(int, width);
        QFETCH(int, clipWidth);
        QVERIFY(resizeWindow(width));
        TQTableView *table = homeView()->recommendView();
        auto *column = firstRow<TQCommonCell>(table);
        QVERIFY(column);
        QTRY_COMPARE(column->commonView()->parentWidget()->width(), clipWidth);
        QVERIFY(column->commons().size() >= 4);
        scrollTo(table, column, 0);
        TQCollectionGrid *grid = column->commonView();
        QWidget *clip = grid->parentWidget();
        for (int i = 0; i < 4; ++i) {
            const QRect tile(grid->mapTo(clip, grid->frameOfItem(i).topLeft()), grid->frameOfItem(i).size());
            QVERIFY2(tile.top() == 0 && tile.right() < clip->width(), qPrintable(QString::number(i)));
        }
        const int pages = int(TQInterfaceSkipManager::shared()->upVcs().size());
        cwtest::clickAt(grid, grid->frameOfItem(3).center() - QPoint(0, 30));
        QTRY_COMPARE(int(TQInterfaceSkipManager::shared()->upVcs().size()), pages + 1);
    }

    // The singles row's songs end where the tiles of the other rows end, one a line at 1192 and
    // two at 1800, with a column strip over each column of songs and none beyond; the "···" of
    // the song at a line's end, where it is drawn, opens its menu.
    void singlesRowsFitThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("1192") << 1192 << 1;
        QTest::newRow("1800") << 1800 << 2;
    }
    void singlesRowsFitThePage()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        QVERIFY(resizeWindow(width));
        TQTableView *table = homeView()->recommendView();
        auto *singles = firstRow<TQSingleSongCell>(table);
        QVERIFY(singles);
        QVERIFY(singles->items().size() > perLine);
        const int contentRight = singles->width() - 32;
        TQCollectionGrid *list = singles->musicList();
        auto inRow = [&](int i) {
            return QRect(list->mapTo(singles, list->frameOfItem(i).topLeft()), list->frameOfItem(i).size());
        };
        QTRY_COMPARE(inRow(perLine - 1).top(), inRow(0).top());
        QVERIFY(inRow(perLine).top() > inRow(0).top());
        for (int i = 0; i < perLine; ++i)
            QVERIFY2(inRow(i).right() < contentRight, qPrintable(QStringLiteral("song %1 ends at %2, the tiles at %3")
                                                                     .arg(i)
                                                                     .arg(inRow(i).right())
                                                                     .arg(contentRight)));
        QList<TQSingleExpView *> strips{singles->expView(), singles->expViewTwo()};
        for (int i = 0; i < strips.size(); ++i) {
            QCOMPARE(strips.at(i)->isVisible(), i < perLine);
            if (i < perLine) {
                QCOMPARE(strips.at(i)->x(), inRow(i).x());
                QVERIFY(strips.at(i)->geometry().right() < contentRight);
            }
        }
        auto *row = qobject_cast<TQSingleSongItem *>(list->itemAt(perLine - 1));
        QVERIFY(row);
        scrollTo(table, row, 200);
        cwtest::moveTo(row, row->rect().center());
        QTRY_VERIFY(row->optionView()->isVisible());
        QVERIFY(row->moreBtn()->mapTo(singles, row->moreBtn()->rect().bottomRight()).x() < contentRight);
        cwtest::clickCentre(row->moreBtn());
        QTRY_VERIFY(shownMenu());
    }

    // A chart tab of the singles row, clicked where it is drawn, and each of its categories picked
    // from the dropdown by the pointer: the box shows as much of each name as fits beside its
    // arrow, so that no two of the chart's categories read alike, and the pointer over the box
    // gives the whole name as its tooltip.
    // The singles row's chart tabs: the category box and every entry of its list show each
    // category's whole name (the chart's names are longer than "古典"), and no two look alike.
    void categoryBoxShowsWholeNames_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("names"); // the chart's categories, as the service names them
        QTest::newRow("日榜单") << 1 << QStringList{"日榜·古典", "日榜·流行"};
        QTest::newRow("周榜单") << 2 << QStringList{"周榜·古典", "周榜·爵士", "周榜·流行"};
        QTest::newRow("月榜单") << 3 << QStringList{"月榜·流行"};
    }
    void categoryBoxShowsWholeNames()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        TQTableView *table = homeView()->recommendView();
        auto *singles = firstRow<TQSingleSongCell>(table);
        QVERIFY(singles);
        scrollTo(table, singles, 0);
        TQCollectionHeader *header = singles->sectionHeader();
        cwtest::clickCentre(header->tabBar()->filteBtns().at(tab));
        QTRY_VERIFY(header->categoryBox()->isVisible());
        QCOMPARE(header->filters(), names);
        QWidget *box = header->categoryBox();
        QList<QImage> drawn;
        for (int i = 0; i < names.size(); ++i) {
            cwtest::clickCentre(header->downButton());
            QTRY_VERIFY(TQPopoverManager::shared()->popover() && TQPopoverManager::shared()->popover()->isShown());
            auto vc = std::dynamic_pointer_cast<TQBubbleVC>(
                TQPopoverManager::shared()->popover()->contentViewController());
            QVERIFY(vc);
            QWidget *entry = vc->bubbleView()->bubbleView()->viewAtRow(i);
            QVERIFY(entry);
            QVERIFY(QTest::qWaitForWindowExposed(entry->window()));
            for (int row = 0; row < names.size(); ++row) {
                auto *cell = qobject_cast<TQBubbleCell *>(vc->bubbleView()->bubbleView()->viewAtRow(row));
                QVERIFY(cell);
                QVERIFY2(drawnWhole(cell->title()), qPrintable(names.at(row) + " is cut in the list"));
            }
            cwtest::clickCentre(entry);
            QTRY_VERIFY(!TQPopoverManager::shared()->popover()->isShown());
            QCOMPARE(header->currentFilterIndex(), qint64(i));
            QVERIFY(cwtest::waitPainted(box));
            // The whole name is drawn left of the arrow, which stays whole inside the box.
            QVERIFY2(drawnWhole(header->cateTitle()->tapText()), qPrintable(names.at(i) + " is cut in the box"));
            QVERIFY(header->cateTitle()->geometry().right() < header->downButton()->x());
            QVERIFY(box->rect().contains(header->downButton()->geometry()));
            QVERIFY(box->geometry().left() > header->tabBar()->mapTo(header, QPoint(header->tabBar()->width(), 0)).x());
            drawn << box->grab().toImage();
            // The tooltip of what lies under the pointer over the box.
            const QPoint over = box->mapTo(window(), QPoint(30, 16));
            QWidget *under = window()->childAt(over);
            while (under && under->toolTip().isEmpty())
                under = under->parentWidget();
            QVERIFY2(under, "no tooltip over the box");
            QCOMPARE(under->toolTip(), names.at(i));
        }
        // No two categories look alike in the box.
        for (int i = 0; i < drawn.size(); ++i)
            for (int j = i + 1; j < drawn.size(); ++j)
                QVERIFY2(drawn.at(i) != drawn.at(j), qPrintable(names.at(i) + " looks like " + names.at(j)));
        cwtest::clickCentre(header->tabBar()->filteBtns().at(0));
    }

    // The banner row with as many top banners as the service gives. Whatever their number, the
    // banners fill the part of the row in sight (a few of them by coming round again), and
    // "next" moves them by one banner. A turn redraws only the strip and what lies over it, a
    // few times, not the page.
    void bannerRowFilled_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1 banner") << 1;
        QTest::newRow("3 banners") << 3;
        QTest::newRow("8 banners") << 8;
    }
    void bannerRowFilled()
    {
        QFETCH(int, count);
        const QString variant = QStringLiteral("banners%1").arg(count);
        svc.withContext([&](ServiceContext &c) {
            QJsonObject pages = c.catalogue.object(QStringLiteral("homePages"));
            QJsonObject page = pages.value(QStringLiteral("full")).toObject();
            QJsonObject top = page.value(QStringLiteral("topBanners")).toObject();
            QJsonArray items = top.value(QStringLiteral("items")).toArray();
            while (items.size() > count)
                items.removeLast();
            top.insert(QStringLiteral("items"), items);
            page.insert(QStringLiteral("topBanners"), top);
            pages.insert(variant, page);
            c.catalogue.setValue(QStringLiteral("homePages"), pages);
            c.homeVariant = variant;
        });
        // The home page asks again and shows that reply.
        TQRecommendController *home = TQFirstMenuController::shared()->recommendController();
        bool came = false;
        TQHttpTool::request_HomeDataSuccess(
            [&](const QJsonObject &reply) {
                home->showReply(reply);
                came = true;
            },
            [](const HTTPError &) {}, home);
        QTRY_VERIFY(came);
        TQTableView *table = homeView()->recommendView();
        TQCarouselCell *cell = nullptr;
        QTRY_VERIFY((cell = firstRow<TQCarouselCell>(table)) && cell->musics().size() == count);
        scrollTo(table, cell, 0);
        // The pointer moves them here, not the timer.
        cell->timer()->stop();
        TQCarouselView *strip = cell->carousel();
        const auto emptyShare = [strip] {
            const QList<QRgb> line = stripLine(strip);
            const qsizetype empty = std::count(line.cbegin(), line.cend(), qRgb(40, 40, 40));
            return line.isEmpty() ? 1.0 : double(empty) / double(line.size());
        };
        // Only the 24-point gaps between banners show the strip's grey.
        QTRY_VERIFY2(emptyShare() < 0.1, qPrintable(QStringLiteral("%1 of the strip empty").arg(emptyShare())));
        if (count <= 3) {
            // So few come round again: the current one is among those in sight.
            bool current = false;
            for (const auto &[item, place] : strip->itemsShown())
                current = current || item == strip->currentItemIndex();
            QVERIFY(current);
        }

        const QList<QRgb> before = stripLine(strip);
        const int index = strip->currentItemIndex();
        QSignalSpy turned(strip, &TQCarouselView::scrollEnded);
        cwtest::clickCentre(cell->rightBtn());
        QTRY_COMPARE(turned.size(), 1);
        QCOMPARE(strip->currentItemIndex(), (index + 1) % count);
        QVERIFY(cwtest::waitPainted(strip));
        QCOMPARE(emptyShare() < 0.1, true);
        // One banner comes round again in its own place; more move on by one.
        QCOMPARE(stripLine(strip) == before, count == 1);

        // The timer's turn, as it comes while the page rests.
        cwtest::moveTo(homeView(), QPoint(1, 1));
        // The spinner of the request above has faded out.
        QTRY_VERIFY([this] {
            const QList<TQProgressHUD *> huds = window()->findChildren<TQProgressHUD *>();
            return std::none_of(huds.cbegin(), huds.cend(), [](TQProgressHUD *h) { return h->isVisible(); });
        }());
        // And every picture the new rows asked for has come: each one that lands draws its row
        // (one out of sight still costs the window a pass), which is no part of the turn. A
        // fetch ends, with or without a picture, within the loader's time-out.
        QTRY_VERIFY_WITH_TIMEOUT(ImageLoader::shared()->fetchesUnderWay() == 0, 2 * ImageLoader::kDefaultTimeoutMs);
        QVERIFY(cwtest::waitPainted(strip));
        {
            DrawnWatch drawn(window());
            cell->carouselScroll();
            QTRY_COMPARE(turned.size(), 2);
            QVERIFY(cwtest::waitPainted(strip));
            if (count > 1)
                QVERIFY2(drawn.passes <= TQCarouselView::kFramesPerTurn + 2,
                         qPrintable(QStringLiteral("%1 drawing passes for one turn").arg(drawn.passes)));
            for (QWidget *w : std::as_const(drawn.painted))
                QVERIFY2(w == strip || (w != cell && cell->isAncestorOf(w)),
                         qPrintable(QStringLiteral("a turn drew %1 too").arg(w->metaObject()->className())));
        }
        cell->timer()->start();
    }

    // The more-albums page, opened by its "更多" link, shows less than it holds: the wheel scrolls
    // it and no scroll bar shows on the dark page.
    void moreAlbumsPageHasNoScroller()
    {
        TQTableView *table = homeView()->recommendView();
        auto *albums = firstRow<TQAlbumCell>(table);
        QVERIFY(albums);
        scrollTo(table, albums, 0);
        TQButton *more = albums->sectionHeader()->moreButton();
        cwtest::clickCentre(more);
        QTRY_VERIFY(!TQInterfaceSkipManager::shared()->upVcs().isEmpty());
        auto page = std::dynamic_pointer_cast<TQRecommendMoreVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(page);
        auto *view = page->recommendMoreView();
        QTRY_VERIFY(!view->musicArray().isEmpty());
        auto *scroll = view->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // A short page: the grid's first line is taller than what the page shows of it.
        view->resize(view->width(), 80 + 150);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        for (QScrollBar *bar : view->findChildren<QScrollBar *>())
            QVERIFY(!bar->isVisible());
        QCOMPARE(scroll->viewport()->width(), scroll->width());
        QWheelEvent wheel(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }
};

CW_TEST_MAIN(HomeWindowTest)
#include "tst_homewindow.moc"
