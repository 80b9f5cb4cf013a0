// The singles tab of the search in the real main window, driven by the pointer where things are
// drawn: the rows' buttons stand clear of the filter bar's strip, and the row's heart marks the
// track as a favourite (or asks to log in). With CW_SHOT_DIR set it saves the window with a row
// hovered beside the strip's tab.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SearchFixture.h"
#include "helper_SearchWindow.h"

#include "LargeCatalogue.h"
#include "ServiceContext.h"
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

#include "catalogue/TQFilterAndSortVC.h"
#include "catalogue/TQFilterSectionView.h"
#include "catalogue/TQFilterView.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"
#include "search/TQSearchResultGrid.h"
#include "search/TQSearchSingleSongVC.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace searchwindow;
using namespace cwtest;

class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowControlsBesideTheFilterStrip_data();
    void rowControlsBesideTheFilterStrip();
    void filterTabStillOpensItsPanel();
    void filterGroupTitlesShowWhole_data();
    void filterGroupTitlesShowWhole();
    void heartMarksTheTrack_data();
    void heartMarksTheTrack();
    void returnSearchesTheTypedWord();

private:
    // The singles tab of a search for `word`, reached by the pointer, with its first row.
    TQSingleSongItem *firstSingle(const QString &word);

    LocalService service;
    SliceServer slices{nullptr};
    QStringList alerts;
    TQSearchMainViewController *page = nullptr;
};

void TestSearchWindow::initTestCase()
{
    QVERIFY(searchfixture::start(service, slices, &alerts));
    // Ten tracks one word finds, each with a stream of three slices: their rows reach down past
    // the filter tab.
    QJsonObject nocturnes = LargeCatalogue::album(9300000001, QStringLiteral("Nocturne"), 10, 1, 9310000001);
    QJsonArray discs = nocturnes.value("cdList").toArray();
    QJsonObject disc = discs.first().toObject();
    QJsonArray tracks = disc.value("musiclist").toArray();
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        QJsonObject track = tracks.at(i).toObject();
        QJsonArray qualities = track.value("playModels").toArray();
        QJsonObject quality = qualities.first().toObject();
        quality.insert("slices", QJsonObject{{"segments", 3}, {"frameSize", 4096}, {"segmentSize", 32}});
        qualities.replace(0, quality);
        track.insert("playModels", qualities);
        tracks.replace(i, track);
        SliceStream stream;
        stream.indexId = stream.musicId = track.value("musicId").toInteger();
        stream.frameSize = 4096;
        stream.segmentSize = 32;
        stream.samples = 3 * 32 * 4096;
        for (int n = 0; n < 3; ++n)
            stream.fixedNames << SliceRoutes::sliceName(stream.indexId, n);
        slices.addStream(stream);
    }
    disc.insert("musiclist", tracks);
    discs.replace(0, disc);
    nocturnes.insert("cdList", discs);
    service.withContext([&nocturnes](ServiceContext &ctx) { ctx.catalogue.addAlbums(QJsonArray{nocturnes}); });
    QVERIFY(showMainWindow());
}

void TestSearchWindow::init()
{
    service.resetState();
    searchfixture::logIn(service);
    service.clearRequests();
    alerts.clear();
}

void TestSearchWindow::cleanup()
{
    TQPlayerVC::shared()->stopPlayNow();
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    page = nullptr;
}

TQSingleSongItem *TestSearchWindow::firstSingle(const QString &word)
{
    page = search(word);
    if (!page) {
        qWarning("no result page");
        return nullptr;
    }
    clickTab(page, 1);
    TQSearchSingleSongVC *tab = page->singleSongVC();
    if (page->frontView() != page->views().at(1)) {
        qWarning("the singles tab is not in front");
        return nullptr;
    }
    if (!QTest::qWaitFor([tab] { return !tab->singleSongs().isEmpty(); }, 5000)) {
        qWarning("no singles");
        return nullptr;
    }
    return qobject_cast<TQSingleSongItem *>(tab->musicList()->grid()->itemAt(0));
}

void TestSearchWindow::rowControlsBesideTheFilterStrip_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("besideTheTab"); // the row level with the 筛选 tab, else the first row
    QTest::newRow("play, first row") << "playBtn" << false;
    QTest::newRow("more, first row") << "moreBtn" << false;
    QTest::newRow("play, row beside the tab") << "playBtn" << true;
    QTest::newRow("more, row beside the tab") << "moreBtn" << true;
}

// The window at its first size, 1192 wide: the rows' play and menu buttons stand clear of the
// filter strip, also on the rows level with its tab, and take the pointer's clicks there.
void TestSearchWindow::rowControlsBesideTheFilterStrip()
{
    QFETCH(QString, button);
    QFETCH(bool, besideTheTab);
    QCOMPARE(mainWindow()->width(), 1192);
    QVERIFY(firstSingle(QStringLiteral("Nocturne")));
    TQSearchSingleSongVC *tab = page->singleSongVC();
    TQFilterAndSortVC *bar = tab->filterBar();
    QWidget *filterTab = bar->filterBtn()->parentWidget();
    const QRect tabRect(inWindow(filterTab, QPoint(0, 0)), filterTab->size());
    TQCollectionGrid *grid = tab->musicList()->grid();
    int index = 0;
    if (besideTheTab) {
        index = -1;
        for (int i = 0; i < grid->itemCount() && index < 0; ++i) {
            const QRect frame(grid->mapTo(mainWindow(), grid->frameOfItem(i).topLeft()), grid->frameOfItem(i).size());
            if (frame.top() < tabRect.bottom() && frame.bottom() > tabRect.top())
                index = i;
        }
        QVERIFY2(index >= 0, "no row is level with the filter tab");
    }
    auto *row = qobject_cast<TQSingleSongItem *>(grid->itemAt(index));
    QVERIFY(row);
    const QString title = tab->singleSongs().at(index)->name;
    const qint64 trackId = tab->singleSongs().at(index)->indexId;
    // The pointer comes onto the row from its left, then goes to the button at the row's end.
    pointerMove(inWindow(row, QPoint(200, row->height() / 2)));
    QTRY_VERIFY(row->optionView()->isVisible());
    auto *target = row->optionView()->findChild<TQButton *>(button);
    QVERIFY(target);
    const QPoint at = inWindow(target);
    // Nothing of the strip lies over the button: it ends left of the strip.
    const QRect targetRect(inWindow(target, QPoint(0, 0)), target->size());
    QVERIFY2(targetRect.right() < bar->view()->mapTo(mainWindow(), QPoint()).x(),
             qPrintable(QStringLiteral("button ends at %1").arg(targetRect.right())));
    QVERIFY(!targetRect.intersects(tabRect));
    pointerMove(at);
    QVERIFY(row->optionView()->isVisible());
    QVERIFY(row->underMouse());
    QWidget *hit = mainWindow()->childAt(at);
    QVERIFY(hit == target || target->isAncestorOf(hit));
    if (button == QLatin1String("moreBtn")) {
        QVERIFY(!row->popupMenu());
        pointerClick(at);
        QTRY_VERIFY(row->popupMenu() && row->popupMenu()->isVisible());
        if (besideTheTab)
            QVERIFY(shot(QStringLiteral("search-singles-menu-beside-filter-tab.png")));
        row->popupMenu()->close();
    } else {
        QVERIFY(shot(QString::fromLatin1(besideTheTab ? "search-singles-hover-beside-filter-tab.png"
                                                      : "search-singles-hover-first-row.png")));
        bool played = false;
        QObject recording;
        connect(TQPlayerVC::shared()->player(), &QXAudioEngine::statusChanged, &recording,
                [&played](quint64 s) { played = played || s == quint64(TQPlayerStatusPlaying); });
        pointerClick(at);
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        QTRY_COMPARE(queue.size(), 1);
        QCOMPARE(queue.first()->title, title);
        // The hit's id names the track, not one of its slice indexes: the player asks for the
        // track's detail and plays it.
        QTRY_VERIFY(TQPlayerVC::shared()->musicModel() && TQPlayerVC::shared()->musicModel()->musicName == title);
        const auto details = searchfixture::contents(service, "streaming/music/get_detail");
        QVERIFY(!details.isEmpty());
        QCOMPARE(details.last().value("musicId").toString(), QString::number(trackId));
        QTRY_VERIFY(played);
        QVERIFY(alerts.isEmpty());
    }
}

void TestSearchWindow::filterTabStillOpensItsPanel()
{
    TQSingleSongItem *row = firstSingle(QStringLiteral("Blue Train"));
    QVERIFY(row);
    TQFilterAndSortVC *bar = page->singleSongVC()->filterBar();
    pointerClick(inWindow(bar->filterBtn()));
    QTRY_VERIFY(bar->isOpen());
    QVERIFY(bar->filterView()->isVisible());
    // The open panel takes the pointer over the rows it lies on.
    const QPoint inPanel = inWindow(bar->filterView(), QPoint(200, 300));
    QWidget *under = mainWindow()->childAt(inPanel);
    QVERIFY(under == bar->filterView() || bar->filterView()->isAncestorOf(under));
    pointerClick(inWindow(bar->filterBtn()));
    QTRY_VERIFY(!bar->isOpen());
}

void TestSearchWindow::filterGroupTitlesShowWhole_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::newRow("grades") << 0 << "会员类型";
    QTest::newRow("formats") << 1 << "音乐格式";
    QTest::newRow("sample rates and bit depths") << 2 << "采样率&比特深度";
    QTest::newRow("labels") << 3 << "厂牌";
}

// The albums tab's 筛选 opens the panel; each group's title is drawn whole, clear of its chip.
void TestSearchWindow::filterGroupTitlesShowWhole()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    page = search(QStringLiteral("Blue Train"));
    QVERIFY(page);
    clickTab(page, 0);
    QCOMPARE(page->frontView(), page->views().at(0));
    TQFilterAndSortVC *bar = page->searchAlbumVC()->filterBar();
    pointerClick(inWindow(bar->filterBtn()));
    QTRY_VERIFY(bar->isOpen());
    TQFilterSectionView *header = bar->filterView()->sectionView(section);
    QVERIFY(header);
    QTRY_VERIFY(header->isVisible());
    TQBaseTextField *label = header->title();
    QCOMPARE(label->stringValue(), title);
    QVERIFY2(label->fontMetrics().horizontalAdvance(title) <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 of %2")
                            .arg(label->contentsRect().width())
                            .arg(label->fontMetrics().horizontalAdvance(title))));
    QVERIFY(header->rect().contains(label->geometry()));
    QVERIFY(label->geometry().right() < header->selectedBtn()->geometry().left());
    if (section == 2)
        QVERIFY(shot(QStringLiteral("search-albums-filter-panel.png")));
    pointerClick(inWindow(bar->filterBtn()));
    QTRY_VERIFY(!bar->isOpen());
}

void TestSearchWindow::heartMarksTheTrack_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("logged in") << true;
    QTest::newRow("logged out") << false;
}

void TestSearchWindow::heartMarksTheTrack()
{
    QFETCH(bool, loggedIn);
    if (!loggedIn)
        TQUserManager::shared()->saveUserInfo(QJsonObject{});
    TQSingleSongItem *row = firstSingle(QStringLiteral("Blue Train"));
    QVERIFY(row);
    const qint64 musicId = page->singleSongVC()->singleSongs().first()->indexId;
    pointerMove(inWindow(row, QPoint(200, row->height() / 2)));
    QTRY_VERIFY(row->likeBtn()->isVisible());
    QVERIFY(!row->likeBtn()->selected());
    QSignalSpy done(row, &TQTrackRowItem::likeFinished);
    cwtest::NetworkWatch net;
    pointerClick(inWindow(row->likeBtn()));
    if (!loggedIn) {
        QTRY_COMPARE(alerts, QStringList{"请登录"});
        QCOMPARE(net.sent("streaming/music/follow"), 0);
        QVERIFY(!row->likeBtn()->selected());
        return;
    }
    QVERIFY(row->likeBtn()->selected()); // at once
    // The answer can be in while the click is still being handled.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(done.first().first().toBool(), true);
    const auto sent = searchfixture::contents(service, "streaming/music/follow");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("musicId").toVariant().toLongLong(), musicId);
    QCOMPARE(sent.first().value("isFollow").toBool(), true);
    QVERIFY(row->likeBtn()->selected());
    // The service holds it: a new search shows the heart filled.
    cleanup();
    TQSingleSongItem *again = firstSingle(QStringLiteral("Blue Train"));
    QVERIFY(again);
    QVERIFY(again->likeBtn()->selected());
}

void TestSearchWindow::returnSearchesTheTypedWord()
{
    QLineEdit *box = searchBox();
    box->clear();
    pointerClick(box);
    QTRY_VERIFY(popover()->isShown());
    typeKeys(QStringLiteral("Blue"));
    QCOMPARE(box->text(), QStringLiteral("Blue"));
    // The suggestions for the typed word are on show when the user presses Return.
    QTRY_VERIFY(popover()->isSearch() && !popover()->suggets().isEmpty());
    QVERIFY(!popover()->suggets().contains(QStringLiteral("Blue")));
    QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Return);
    page = topPage();
    QVERIFY(page);
    QCOMPARE(page->searchAlbumVC()->sw(), QStringLiteral("Blue"));
    // Return leaves the popover open over the page; Escape puts it away.
    QVERIFY(popover()->isShown());
    QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!popover()->isShown());
    QVERIFY(settle(page));
    // The singles tab where it is drawn: nothing of the popover lies over it any more.
    cwtest::NetworkWatch net;
    clickTab(page, 1);
    QCOMPARE(topPage(), page);
    QCOMPARE(page->frontView(), page->views().at(1));
    QCOMPARE(net.sent("streaming/es/search"), 0);
    const auto searches = searchfixture::contents(service, "streaming/es/search");
    QCOMPARE(searches.size(), 4);
    for (const QJsonObject &c : searches)
        QCOMPARE(c.value("keyword").toString(), QStringLiteral("Blue"));
}

CW_TEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
