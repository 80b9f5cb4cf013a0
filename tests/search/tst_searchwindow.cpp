// The singles tab of the search in the real main window, driven by the pointer where things are
// drawn: the filter bar's strip over the rows' right end takes only its own tab, and the row's
// heart marks the track as a favourite (or asks to log in). With CW_SHOT_DIR set it saves the
// window with a row hovered under the strip.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_SearchFixture.h"
#include "helper_SearchWindow.h"

#include "catalogue/TQFilterAndSortVC.h"
#include "controls/TQButton.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "player/TQPlayListInstance.h"
#include "player/QXStreamedAudioEngine.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"
#include "search/TQSearchResultGrid.h"
#include "search/TQSearchSingleSongVC.h"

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

    void rowControlsUnderTheFilterStrip_data();
    void rowControlsUnderTheFilterStrip();
    void filterTabStillOpensItsPanel();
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

void TestSearchWindow::rowControlsUnderTheFilterStrip_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("play") << "playBtn";
    QTest::newRow("more") << "moreBtn";
}

void TestSearchWindow::rowControlsUnderTheFilterStrip()
{
    QFETCH(QString, button);
    TQSingleSongItem *row = firstSingle(QStringLiteral("Blue Train"));
    QVERIFY(row);
    const QString title = page->singleSongVC()->singleSongs().first()->name;
    // The pointer comes onto the row from its left, then goes to the button at the row's end.
    pointerMove(inWindow(row, QPoint(200, row->height() / 2)));
    QTRY_VERIFY(row->optionView()->isVisible());
    auto *target = row->optionView()->findChild<TQButton *>(button);
    QVERIFY(target);
    const QPoint at = inWindow(target);
    // The strip's box reaches over the button: the case the bar must leave to the row.
    QWidget *bar = page->singleSongVC()->filterBar()->view();
    QVERIFY(QRect(bar->mapTo(mainWindow(), QPoint()), bar->size()).contains(at));
    pointerMove(at);
    QVERIFY(row->optionView()->isVisible());
    QVERIFY(row->underMouse());
    if (button == QLatin1String("moreBtn")) {
        QVERIFY(!row->popupMenu());
        pointerClick(at);
        QTRY_VERIFY(row->popupMenu() && row->popupMenu()->isVisible());
        QVERIFY(shot(QStringLiteral("search-singles-menu-under-filter-strip.png")));
        row->popupMenu()->close();
    } else {
        QVERIFY(shot(QStringLiteral("search-singles-hover-under-filter-strip.png")));
        const qint64 trackId = page->singleSongVC()->singleSongs().first()->indexId;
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
