// The charts tab and the chart detail page: period labels, the request of each tab, stale
// replies and old cards, opening a chart from a card or any of its rows (also again), the detail
// page's title, rows, comments and play-all.
#include "TestHome.h"
#include "helper_CatalogueFixture.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumCommentModel.h"
#include "album/idle/TQAlbumDetailSingleView.h"
#include "catalogue/TQRankController.h"
#include "catalogue/TQRankDetailVC.h"
#include "catalogue/TQRankSubCell.h"
#include "catalogue/idle/TQRankDetailBottomView.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace cataloguefixture;

namespace {
// The top of the page stack as a chart page, or null when the stack is empty or another kind of
// page is on top. The pointer doesn't own the page, so don't use it after that page has been
// removed.
TQRankDetailVC *topDetailPage()
{
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? nullptr : qobject_cast<TQRankDetailVC *>(up.last().get());
}

// Keeps the list's order, so comparing with a literal list checks the order of the charts too.
QStringList chartNames(const QList<TQRankModelPtr> &charts)
{
    QStringList out;
    for (const auto &c : charts)
        out << c->categoryName;
    return out;
}
} // namespace

// The slots share one local service, one window and the application's singletons (page stack,
// user, player). What a test changes there stays for the next one unless init() or cleanup()
// resets it, or the test puts it back itself.
class TestCharts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs a slot ending in _data first and then the slot of the same name once per row,
    // with init() and cleanup() around each row.
    void periodTitles_data();
    void periodTitles();
    void tabRequestsItsPeriod_data();
    void tabRequestsItsPeriod();
    void staleChartsAreDroppedAndOldCardsGo();
    void cardAndRowsOpenTheChart();
    void cardRow();
    void detailPage();
    void commentsShowWhenTheyArrive();
    void detailPlays();

private:
    std::unique_ptr<TQRankController> loadedTab();
    std::shared_ptr<TQRankDetailVC> openDetail(const QString &type, qint64 categoryId, const QString &name);

    LocalService service;
    Routes routes;
    std::unique_ptr<QWidget> window;
    // Texts of the alerts raised since init(), in order; the hook set in initTestCase() fills it.
    QStringList alerts;
};

void TestCharts::initTestCase()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(startService(service));
    routes.install();
    // Tests rely on this starting width: detailPage() expects the comment width that belongs to
    // 1400 and sets the width back when done.
    window = mainWindowOfWidth(1400);
    TQPlayerVC::shared();
    auto main = std::make_shared<NSViewController>();
    main->view()->resize(1160, 700);
    TQInterfaceSkipManager::shared()->insertAboverMainVC(main);
    // Records each alert and answers it at once with its first button, so no test waits for a
    // user. An alert must have at least one button, since first() needs a non-empty list.
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        a->buttons().first()->click();
    });
}

void TestCharts::init()
{
    // Pages, logged requests and faults of the test before are removed here, not at the end of
    // that test, so they go even when it stopped at a failed check. Tests compare exact request
    // counts and rely on an empty log.
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    service.clearRequests();
    service.clearFaults();
    alerts.clear();
    // detailPlays() logs the user out on its way, so every test starts by logging one in.
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-charts"}, {"userName", "tester"}});
}

void TestCharts::cleanup()
{
    // Runs after failed tests as well, so playback started by one test can't go on into the next.
    TQPlayerVC::shared()->stopPlayNow();
}

void TestCharts::periodTitles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("day") << "D"
                         << "单曲日播榜";
    QTest::newRow("week") << "W"
                          << "单曲周播榜";
    QTest::newRow("month") << "M"
                           << "单曲月播榜";
    // The last two rows pin the fallback: an unknown type and an empty one both get the month
    // label.
    QTest::newRow("anything else") << "X"
                                   << "单曲月播榜";
    QTest::newRow("none") << ""
                          << "单曲月播榜";
}

void TestCharts::periodTitles()
{
    QFETCH(QString, type);
    QFETCH(QString, label);
    QCOMPARE(TQRankModel::periodTitle(type), label);
    TQRankItem card;
    card.setType(type);
    QCOMPARE(card.subTitle()->stringValue(), label);
    // No chart is set on this page, so its title is the bare period label.
    TQRankDetailVC page;
    page.setType(type);
    QCOMPARE(page.titleText(), label);
}

// A tab whose first charts, those of the day, have been awaited. The spy is connected before
// view() is first called, because loading the view sends the first request without any click.
std::unique_ptr<TQRankController> TestCharts::loadedTab()
{
    auto tab = std::make_unique<TQRankController>();
    QSignalSpy shown(tab.get(), &TQRankController::chartsShown);
    tab->view()->resize(1096, 800);
    shown.wait(5000);
    return tab;
}

// clicks holds indexes into the period bar (0 day, 1 week, 2 month). types is the whole request
// log, so it begins with the "D" the tab sends by itself; charts is what is shown at the end.
// Clicking the selected tab asks again: {0} gives D, D.
void TestCharts::tabRequestsItsPeriod_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("charts");
    QTest::newRow("start") << QList<int>{} << QStringList{"D"} << QStringList{"日榜·古典", "日榜·流行"};
    QTest::newRow("week") << QList<int>{1} << QStringList{"D", "W"} << QStringList{"周榜·古典", "周榜·爵士"};
    QTest::newRow("month") << QList<int>{2} << QStringList{"D", "M"} << QStringList{"月榜·流行"};
    QTest::newRow("selected tab again") << QList<int>{0} << QStringList{"D", "D"}
                                        << QStringList{"日榜·古典", "日榜·流行"};
}

void TestCharts::tabRequestsItsPeriod()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, types);
    QFETCH(QStringList, charts);
    auto tab = loadedTab();
    for (int c : clicks) {
        // A fresh spy per click, connected before the click, so that the wait is for this click's
        // reply.
        QSignalSpy shown(tab.get(), &TQRankController::chartsShown);
        tab->periodBar()->filterClick(tab->periodBar()->filteBtns().at(c));
        QVERIFY(shown.wait(5000));
    }
    QStringList sent;
    for (const auto &r : service.requests("streaming/music/find_hot_snapshoot"))
        sent << r.content().value("type").toString();
    QCOMPARE(sent, types);
    QCOMPARE(chartNames(tab->items()), charts);
    QCOMPARE(tab->musicSheet()->itemCount(), charts.size());
    auto *card = qobject_cast<TQRankItem *>(tab->musicSheet()->itemAt(0));
    // The card's label must follow the last period asked for: after clicking 2 the log is D, M and
    // the card reads as the month chart.
    QCOMPARE(card->subTitle()->stringValue(), TQRankModel::periodTitle(types.last()));
    QCOMPARE(card->title()->stringValue(), charts.first());
}

void TestCharts::staleChartsAreDroppedAndOldCardsGo()
{
    // The day charts answer late; the week charts, asked after them, answer first.
    service.setFault("streaming/music/find_hot_snapshoot", ServiceFault::delayWhen(1500, QJsonObject{{"type", "D"}}));
    // Built here and not with loadedTab(), which would wait for the day charts and leave no
    // overlap between the two requests.
    auto tab = std::make_unique<TQRankController>();
    QSignalSpy shown(tab.get(), &TQRankController::chartsShown);
    QSignalSpy dropped(tab.get(), &TQRankController::staleReplyDropped);
    tab->view()->resize(1096, 800);
    // Sent while the day reply is still held back. The week reply then raises shown to 1, and the
    // day reply, after 1500 ms, raises only dropped.
    tab->switchFilter(1);
    // Counted, not awaited one after the other: the late reply may come while the first is awaited.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 5000);
    // Checked again after the late reply: dropping it must not announce charts a second time.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(chartNames(tab->items()), (QStringList{"周榜·古典", "周榜·爵士"}));
    QCOMPARE(tab->musicSheet()->itemCount(), 2);
    QCOMPARE(qobject_cast<TQRankItem *>(tab->musicSheet()->itemAt(0))->subTitle()->stringValue(),
             QString("单曲周播榜"));
    // Asking for another period takes the old cards away at once.
    service.clearFaults();
    tab->switchFilter(2);
    // No event loop has run since switchFilter(), so the cards were removed by the call itself and
    // not by a reply.
    QCOMPARE(tab->musicSheet()->itemCount(), 0);
    tab->selectRankItem(0); // nothing to open until the reply
    QVERIFY(!topDetailPage());
    QVERIFY(shown.wait(5000));
    QCOMPARE(tab->musicSheet()->itemCount(), 1);
}

void TestCharts::cardAndRowsOpenTheChart()
{
    auto tab = loadedTab();
    tab->switchFilter(1);
    QSignalSpy shown(tab.get(), &TQRankController::chartsShown);
    // loadedTab() has already used up the day reply, so the next chartsShown belongs to the week.
    QVERIFY(shown.wait(5000));
    auto *card = qobject_cast<TQRankItem *>(tab->musicSheet()->itemAt(1));
    QVERIFY(card);
    QCOMPARE(card->rows().size(), 2);
    // A row, the same row again after going back, and the card itself open the same chart.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Attempts 0 and 1 click the same row, attempt 2 selects the card. The page is removed at
        // the end of each pass, so a click that opens nothing leaves no chart page on top and
        // fails the check below.
        if (attempt < 2)
            card->clickRow(0);
        else
            tab->musicSheet()->selectItem(1);
        TQRankDetailVC *page = topDetailPage();
        QVERIFY2(page, qPrintable(QString::number(attempt)));
        QCOMPARE(page->type(), QString("W"));
        QCOMPARE(page->rankModel()->categoryId, qint64(43));
        // The request leaves from the network thread: the log has it only once the service got it.
        QVERIFY2(waitForRequests(service, "streaming/music/find_hot", attempt + 1),
                 qPrintable(QString::number(attempt)));
        // last() is this attempt's request, since the wait above saw attempt + 1 of them. The
        // whole object is compared, so an extra or missing key fails too.
        const QJsonObject sent = service.requests("streaming/music/find_hot").last().content();
        QCOMPARE(sent, (QJsonObject{{"type", "W"}, {"categoryId", 43}, {"grade", 0}}));
        TQInterfaceSkipManager::shared()->removeAboverVC();
    }
    // One request per opening, with none repeated. The two find_hot_snapshoot requests of the tab
    // are not among them.
    QCOMPARE(service.requests("streaming/music/find_hot").size(), 3);
    // The card opened through selectItem() must not stay selected.
    QVERIFY(tab->musicSheet()->selectionIndexes().isEmpty());
}

// Track and album have different names here, so the check shows that the row's name label takes
// albumName.
void TestCharts::cardRow()
{
    auto track = std::make_shared<TQRankMusicModel>();
    track->name = QStringLiteral("Aria");
    track->albumName = QStringLiteral("Goldberg Variations");
    track->artist = QStringLiteral("Lin Qiao");
    track->no = 12;
    TQRankSubCell row;
    row.setMusicModel(track);
    QCOMPARE(row.name()->stringValue(), QString("Goldberg Variations"));
    QCOMPARE(row.author()->stringValue(), QString("Lin Qiao"));
    QCOMPARE(row.number()->stringValue(), QString("12"));
}

// Opens a chart page and waits for its tracks and its comments. Type and spies are in place before
// setRankModel() and the insertion, so no signal is missed. The caller shares ownership, so the
// page outlives its removal from the stack.
std::shared_ptr<TQRankDetailVC> TestCharts::openDetail(const QString &type, qint64 categoryId, const QString &name)
{
    auto chart = std::make_shared<TQRankModel>();
    chart->categoryId = categoryId;
    chart->categoryName = name;
    auto page = std::make_shared<TQRankDetailVC>();
    page->setType(type);
    QSignalSpy tracks(page.get(), &TQRankDetailVC::tracksShown);
    QSignalSpy comments(page.get(), &TQRankDetailVC::commentsShown);
    page->setRankModel(chart);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    if (tracks.isEmpty())
        tracks.wait(5000);
    // The comments may arrive while the tracks are awaited. Waiting again without this check would
    // then run the full 5 seconds for a signal already sent.
    if (comments.isEmpty())
        comments.wait(5000);
    return page;
}

void TestCharts::detailPage()
{
    auto page = openDetail("W", 41, QStringLiteral("周榜·古典"));
    // The heading is the chart's name followed directly by the period label for "W".
    QCOMPARE(page->detailTop()->rankName()->stringValue(), QString("周榜·古典单曲周播榜"));
    QCOMPARE(page->musics().size(), 2);
    QCOMPARE(page->rankDetailView()->itemCount(), 2);
    auto *row = qobject_cast<TQRankDetailSingleItem *>(page->rankDetailView()->itemAt(1));
    // Ranks count from one and are padded to two digits: index 1 gives "02".
    QCOMPARE(row->rank()->stringValue(), QString("02"));
    QCOMPARE(row->size(), QSize(953, 50));
    // value_or(0) turns a missing id into a failed comparison instead of reading an empty
    // optional.
    QCOMPARE(row->rankMusicModel()->musicId.value_or(0), qint64(3000000001));
    // The comment tab shows no track rows.
    page->detailTop()->optionView()->clickOptionalIndex(1);
    QCOMPARE(page->switchIndex(), qint64(1));
    QCOMPARE(page->rankDetailView()->itemCount(), 0);
    // The rows return at once, with no wait for a reply.
    page->detailTop()->optionView()->clickOptionalIndex(0);
    QCOMPARE(page->rankDetailView()->itemCount(), 2);
    // Comment items follow the window: 1495 only at exactly 1800.
    QCOMPARE(TQRankDetailVC::commentWidth(), 888);
    window->resize(1800, 1000);
    QCOMPARE(TQRankDetailVC::commentWidth(), 1495);
    window->resize(1801, 1000);
    QCOMPARE(TQRankDetailVC::commentWidth(), 888);
    // Later tests share this window, so it goes back to its starting width.
    window->resize(1400, 800);
    // Multi-select opens the batch page on the chart's own records.
    page->detailTop()->tapAction(page->detailTop()->multTile());
    // Compared by class name, as the type of the batch page isn't included here.
    QCOMPARE(QString::fromLatin1(TQInterfaceSkipManager::shared()->upVcs().last()->metaObject()->className()),
             QString("TQAlbumMultVC"));
    QVERIFY(page->detailTop()->multTile()->isSelected());
    TQInterfaceSkipManager::shared()->removeAboverVC();
    // The bottom view fills itself with an album track panel.
    TQRankDetailBottomView bottom;
    bottom.resize(600, 300);
    bottom.show();
    // The panel gets its size from layout events after show(), hence the polling.
    QTRY_COMPARE(bottom.singleView()->geometry(), QRect(0, 0, 600, 300));
}

void TestCharts::commentsShowWhenTheyArrive()
{
    service.setFault("streaming/comment/find_by_rankinglist", ServiceFault::delay(800));
    auto chart = std::make_shared<TQRankModel>();
    chart->categoryId = 41;
    chart->categoryName = QStringLiteral("日榜·古典");
    // openDetail() can't be used: it returns only after the comments are in, and here the tab must
    // be switched during the 800 ms delay.
    auto page = std::make_shared<TQRankDetailVC>();
    page->setType("D");
    QSignalSpy comments(page.get(), &TQRankDetailVC::commentsShown);
    page->setRankModel(chart);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    page->tabbarSwitch(1); // the comment tab is open before they arrive
    QVERIFY(comments.wait(5000));
    QCOMPARE(page->shownCommentCount(), 1);
    QCOMPARE(page->commentList()->commentFrameModels().first()->commentModel()->content, QString("榜首实至名归。"));
    // The composer posts under the chart's id.
    QCOMPARE(page->commentList()->itemCount(), 2);
}

void TestCharts::detailPlays()
{
    auto page = openDetail("D", 41, QStringLiteral("日榜·古典"));
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // The queue is a singleton and may hold songs from elsewhere; the comparisons below need it
    // empty.
    queue->removeAllSongs();
    const QList<qint64> chartOrder{3000000001, 3000000002, 3000000003};
    // Reads the queue anew at each call, so one lambda serves before and after every change.
    auto ids = [queue] {
        QList<qint64> out;
        for (const auto &s : queue->songsArr())
            out << s->musicId;
        return out;
    };
    // Row 2's play control: the whole chart, from its second track.
    auto *row = qobject_cast<TQRankDetailSingleItem *>(page->rankDetailView()->itemAt(1));
    row->playBtn()->click();
    QCOMPARE(ids(), chartOrder);
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QCOMPARE(queue->songsArr().first()->title, QString("Aria"));
    // A row click plays once; the same row again starts nothing.
    page->rankDetailView()->selectItem(2);
    QCOMPARE(queue->currentPlayingIndex(), qint64(2));
    // Emptying the queue makes a second start visible: if selecting row 2 again played anything,
    // the queue would fill.
    queue->removeAllSongs();
    page->rankDetailView()->selectItem(2);
    QVERIFY(queue->songsArr().isEmpty());
    // Play all needs a user.
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    page->detailTop()->tapAction(page->detailTop()->playAllTile());
    // The hook answers the alert within the call, so its text can be compared right away.
    QCOMPARE(alerts, QStringList{"请登录"});
    QVERIFY(queue->songsArr().isEmpty());
    // The id alone is enough to count as logged in; no user name is given.
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-charts"}});
    page->detailTop()->tapAction(page->detailTop()->playAllTile());
    QCOMPARE(ids(), chartOrder);
    // Play all starts at the first track, unlike the row's play control, which started at its own
    // row.
    QCOMPARE(queue->currentPlayingIndex(), qint64(0));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here; without
// it the test doesn't link.
CW_TEST_MAIN(TestCharts)
#include "tst_charts.moc"
