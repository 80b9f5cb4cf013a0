// The album page and the comment composer in the real main window, driven by the pointer where
// things are drawn: the header's buttons before the album (or a song list) has come, for an album
// that never comes and for a user who is logged out; and a comment posted on the album, chart and
// song-list pages shows in their list at once.
#include "NetworkWatch.h"
#include "Painted.h"
#include "TestHome.h"
#include "Toasts.h"
#include "WindowPointer.h"
#include "helper_AlbumFixture.h"

#include "ServiceContext.h"

#include "album/TQAlbumCommentItem.h"
#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumDetailVC.h"
#include "album/TQAlbumMultVC.h"
#include "album/TQAlbumPostCommentItem.h"
#include "album/TQSuspendView.h"
#include "catalogue/TQRankDetailTopView.h"
#include "catalogue/TQRankDetailVC.h"
#include "controls/TQBitRateView.h"
#include "controls/TQOptionalView.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQViewsInSight.h"
#include "platform/TQAlertPresenter.h"
#include "player/TQPlayListInstance.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuDetailView.h"
#include "songlists/TQSongMenuHeader.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

using namespace albumfixture;
using namespace cwtest;

namespace {
const qint64 kGoldberg = 5000000001; // two discs: 2 and 1 tracks, hi-res
const qint64 kMissing = 5999999999;  // no such album: the service answers "专辑不存在"
const qint64 kBach = 6000000001;     // a song list of three tracks

std::shared_ptr<TQAlbumDetailVC> openAlbum(qint64 id)
{
    auto page = std::make_shared<TQAlbumDetailVC>();
    page->setAlbumId(id);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    return page;
}

std::shared_ptr<TQSongMenuDetailVC> openSongList(qint64 id)
{
    auto page = std::make_shared<TQSongMenuDetailVC>();
    page->setSongMenuId(id);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    return page;
}

std::shared_ptr<TQRankDetailVC> openChart(const QString &type, qint64 categoryId)
{
    auto chart = std::make_shared<TQRankModel>();
    chart->categoryId = categoryId;
    chart->categoryName = QStringLiteral("古典");
    auto page = std::make_shared<TQRankDetailVC>();
    page->setType(type);
    page->setRankModel(chart);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
    return page;
}

int overlays()
{
    return int(TQInterfaceSkipManager::shared()->upVcs().size());
}

QStringList commentTexts(const TQAlbumCommentList *list)
{
    QStringList out;
    for (const auto &frame : list->commentFrameModels())
        out << frame->commentModel()->content;
    return out;
}

// A page with comments, opened as a banner or tile opens it, once its comments have come (on
// another tab than theirs).
struct CommentsPage
{
    std::shared_ptr<NSViewController> page;
    TQAlbumCommentList *list = nullptr;
    TQOptionalView *tabs = nullptr;
    int commentsTab = 0;
    QString asked; // the endpoint of its comments
};

// The comments come after the page's own reply and its reading off the main thread: on a busy
// machine that is more than the usual five seconds.
constexpr int kCommentsMs = 20000;

CommentsPage openComments(const QString &kind)
{
    CommentsPage c;
    if (kind == QLatin1String("album")) {
        auto album = openAlbum(kGoldberg);
        QSignalSpy comments(album.get(), &TQAlbumDetailVC::commentsLoaded);
        if (!comments.wait(kCommentsMs))
            return {};
        c.list = album->commentList();
        c.tabs = album->detailTop()->optionView();
        c.commentsTab = TQAlbumDetailVC::Comments;
        c.asked = QStringLiteral("streaming/comment/find_by_album");
        c.page = album;
    } else if (kind == QLatin1String("chart")) {
        auto chart = openChart(QStringLiteral("D"), 41);
        QSignalSpy comments(chart.get(), &TQRankDetailVC::commentsShown);
        if (!comments.wait(kCommentsMs))
            return {};
        c.list = chart->commentList();
        c.tabs = chart->detailTop()->optionView();
        c.commentsTab = 1;
        c.asked = QStringLiteral("streaming/comment/find_by_rankinglist");
        c.page = chart;
    } else {
        auto songList = openSongList(kBach);
        QSignalSpy comments(songList.get(), &TQSongMenuDetailVC::commentsArrived);
        if (!comments.wait(kCommentsMs))
            return {};
        c.list = songList->songView()->commentList();
        c.tabs = songList->songView()->detailTop()->optionView();
        c.commentsTab = 2;
        c.asked = QStringLiteral("streaming/comment/find_by_musiclist");
        c.page = songList;
    }
    return c;
}

// Some pixel of `w`'s part of the window shot is white (text), not the page's grey.
bool drawnWhite(const QImage &shot, const QWidget *w)
{
    const QRect r = QRect(inWindow(w, QPoint(0, 0)), w->size()) & shot.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(shot.pixel(x, y)) > 200)
                return true;
    return false;
}
} // namespace

class TestAlbumWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void batchOnlyOnceTheTracksCame_data();
    void batchOnlyOnceTheTracksCame();
    void albumThatNeverCame_data();
    void albumThatNeverCame();
    void favouriteLoggedOutAsksToLogIn();
    void floatingHeaderActsAsTheHeader_data();
    void floatingHeaderActsAsTheHeader();
    void postedCommentShows_data();
    void postedCommentShows();
    void commentsDrawnInTheirTab_data() { postedCommentShows_data(); }
    void commentsDrawnInTheirTab();

private:
    LocalService service;
    QStringList alerts;
};

void TestAlbumWindow::initTestCase()
{
    QVERIFY(startService(service));
    // An album the service gives with the id 0, and without discs.
    service.withContext([](ServiceContext &ctx) {
        QJsonObject zero = ctx.catalogue.album(kGoldberg);
        zero.insert("albumId", 0);
        zero.remove("cdList");
        ctx.catalogue.addAlbums(QJsonArray{zero});
    });
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        a->buttons().first()->click();
    });
    QVERIFY(showMainWindow());
}

void TestAlbumWindow::init()
{
    service.resetState();
    service.clearFaults();
    service.clearRequests();
    logIn(QStringLiteral("u-album-window"));
    alerts.clear();
}

void TestAlbumWindow::cleanup()
{
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

void TestAlbumWindow::batchOnlyOnceTheTracksCame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("album") << "album";
    QTest::newRow("song list") << "songlist";
    QTest::newRow("chart") << "chart";
}

void TestAlbumWindow::batchOnlyOnceTheTracksCame()
{
    QFETCH(QString, kind);
    const char *asked = kind == QLatin1String("album")      ? "streaming/album/get_detail"
                        : kind == QLatin1String("songlist") ? "streaming/musiclist/get_detail"
                                                            : "streaming/music/find_hot";
    service.setFault(asked, ServiceFault::delay(1000));
    std::shared_ptr<NSViewController> page;
    TQTapTextFeild *batch = nullptr;
    std::unique_ptr<QSignalSpy> arrived;
    std::function<int()> trackCount;
    if (kind == QLatin1String("songlist")) {
        auto list = openSongList(kBach);
        arrived = std::make_unique<QSignalSpy>(list.get(), &TQSongMenuDetailVC::detailArrived);
        batch = list->songView()->detailTop()->tile(2);
        trackCount = [] { return 3; };
        page = list;
    } else if (kind == QLatin1String("album")) {
        auto album = openAlbum(kGoldberg);
        arrived = std::make_unique<QSignalSpy>(album.get(), &TQAlbumDetailVC::albumLoaded);
        batch = album->detailTop()->button(2);
        trackCount = [] { return 3; };
        page = album;
    } else {
        auto chart = openChart(QStringLiteral("D"), 41);
        arrived = std::make_unique<QSignalSpy>(chart.get(), &TQRankDetailVC::tracksShown);
        batch = chart->detailTop()->multTile();
        trackCount = [chart = chart.get()] { return int(chart->musics().size()); };
        page = chart;
    }
    QTRY_VERIFY(batch->isVisible());
    const int before = overlays();
    pointerClick(batch);
    QCOMPARE(overlays(), before);
    QVERIFY(!batch->isSelected());

    QVERIFY(arrived->wait(5000));
    QVERIFY(trackCount() > 0);
    pointerClick(batch);
    QCOMPARE(overlays(), before + 1);
    auto batchPage = std::dynamic_pointer_cast<TQAlbumMultVC>(TQInterfaceSkipManager::shared()->upVcs().last());
    QVERIFY(batchPage);
    QCOMPARE(batchPage->rowCount(), trackCount());
}

void TestAlbumWindow::albumThatNeverCame_data()
{
    QTest::addColumn<qint64>("albumId");
    QTest::addColumn<ServiceFault>("fault");
    QTest::newRow("no such album") << kMissing << ServiceFault();
    QTest::newRow("server error") << kGoldberg << ServiceFault::status(500);
    QTest::newRow("refused") << kGoldberg << ServiceFault::code("0");
    QTest::newRow("an album with id 0") << qint64(0) << ServiceFault();
}

void TestAlbumWindow::albumThatNeverCame()
{
    QFETCH(qint64, albumId);
    QFETCH(ServiceFault, fault);
    service.setFault("streaming/album/get_detail", fault);
    auto page = openAlbum(albumId);
    QSignalSpy loaded(page.get(), &TQAlbumDetailVC::albumLoaded);
    TQAlbumDetailTop *top = page->detailTop();
    // No mark before the album has come.
    QVERIFY(top->bitView()->songTypeImg()->isHidden());
    QVERIFY(loaded.wait(5000));
    QCOMPARE(loaded.first().first().toBool(), false);
    QVERIFY(!page->albumModel());
    QTRY_VERIFY(top->button(1)->isVisible());
    const int before = overlays();
    // 全部播放 says what it always says, and the queue stays as it was.
    const auto queued = TQPlayListInstance::sharedInstance()->songsArr().size();
    clearToasts();
    pointerClick(top->button(0));
    QTRY_COMPARE(toastTexts(), QStringList{"已经载入播放列表"});
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), queued);
    cwtest::NetworkWatch net;
    pointerClick(top->button(1)); // 收藏
    pointerClick(top->button(2)); // 多选
    pointerClick(top->optionView()->optionButtons().at(TQAlbumDetailVC::Comments));
    QCOMPARE(overlays(), before);
    QCOMPARE(top->saveTap()->stringValue(), QStringLiteral("收藏"));
    QVERIFY(top->bitView()->songTypeImg()->isHidden());
    QCOMPARE(net.sent("streaming/album/follow"), 0);
    QCOMPARE(net.sent("streaming/comment/find_by_album"), 0);
    QVERIFY(alerts.isEmpty());
}

void TestAlbumWindow::favouriteLoggedOutAsksToLogIn()
{
    logIn(QString());
    auto page = openAlbum(kGoldberg);
    QSignalSpy loaded(page.get(), &TQAlbumDetailVC::albumLoaded);
    QVERIFY(loaded.wait(5000));
    TQAlbumDetailTop *top = page->detailTop();
    // The hi-res album's mark, now that it has come.
    QVERIFY(!top->bitView()->songTypeImg()->isHidden());
    QTRY_VERIFY(top->saveTap()->isVisible());
    cwtest::NetworkWatch net;
    pointerClick(top->saveTap());
    QCOMPARE(alerts, QStringList{"请登录"});
    QCOMPARE(net.sent("streaming/album/follow"), 0);
    QCOMPARE(top->saveTap()->stringValue(), QStringLiteral("收藏"));
    QVERIFY(!top->isFollowPending());
}

void TestAlbumWindow::floatingHeaderActsAsTheHeader_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("收藏") << 1 << true;
    QTest::newRow("收藏 logged out") << 1 << false;
    QTest::newRow("批量管理") << 2 << true;
}

// The floating header's buttons do what the page header's 收藏 and 多选 do.
void TestAlbumWindow::floatingHeaderActsAsTheHeader()
{
    QFETCH(int, button);
    QFETCH(bool, loggedIn);
    if (!loggedIn)
        logIn(QString());
    auto page = openAlbum(kGoldberg);
    QSignalSpy loaded(page.get(), &TQAlbumDetailVC::albumLoaded);
    QVERIFY(loaded.wait(5000));
    QVERIFY(loaded.first().first().toBool());
    // The page keeps the floating header hidden; shown, it lies over the top of the list.
    TQSuspendView *floating = page->suspendView();
    floating->show();
    floating->raise();
    TQTapTextFeild *target = floating->buttons().at(button);
    QTRY_VERIFY(target->isVisible());
    QCOMPARE(mainWindow()->childAt(inWindow(target)), target);
    TQAlbumDetailTop *top = page->detailTop();
    QSignalSpy followed(top, &TQAlbumDetailTop::followFinished);
    const int before = overlays();
    cwtest::NetworkWatch net;
    pointerClick(target);
    if (button == 2) {
        QCOMPARE(overlays(), before + 1);
        auto batch = std::dynamic_pointer_cast<TQAlbumMultVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(batch);
        QCOMPARE(batch->rowCount(), 3);
        return;
    }
    if (!loggedIn) {
        QCOMPARE(alerts, QStringList{"请登录"});
        QCOMPARE(net.sent("streaming/album/follow"), 0);
        QCOMPARE(target->stringValue(), QStringLiteral("收藏"));
        return;
    }
    QTRY_COMPARE(followed.size(), 1);
    QCOMPARE(followed.first().first().toBool(), true);
    const auto sent = service.requests("streaming/album/follow");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().content().value("albumId").toVariant().toLongLong(), kGoldberg);
    QCOMPARE(sent.first().content().value("isFollow").toBool(), true);
    // Both buttons read the new state.
    QCOMPARE(target->stringValue(), QStringLiteral("取消收藏"));
    QCOMPARE(top->saveTap()->stringValue(), QStringLiteral("取消收藏"));
    QCOMPARE(overlays(), before);
}

void TestAlbumWindow::postedCommentShows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("album") << "album";
    QTest::newRow("chart") << "chart";
    QTest::newRow("song list") << "songlist";
}

void TestAlbumWindow::postedCommentShows()
{
    QFETCH(QString, kind);
    const CommentsPage opened = openComments(kind);
    QVERIFY(opened.list);
    TQAlbumCommentList *list = opened.list;
    TQOptionalView *tabs = opened.tabs;
    const int commentsTab = opened.commentsTab;
    const QString asked = opened.asked;
    QTRY_VERIFY(tabs->isVisible());
    pointerClick(tabs->optionButtons().at(commentsTab));
    TQAlbumPostCommentItem *composer = list->composer();
    // Laid out and on top where it is drawn, the text box too.
    auto drawnAt = [](QWidget *w) {
        QWidget *under = mainWindow()->childAt(inWindow(w));
        return under == w || w->isAncestorOf(under);
    };
    QTRY_VERIFY(drawnAt(composer->postButton()) && drawnAt(composer->postContents()));
    const QStringList shown = commentTexts(list);
    const int requests = int(service.requests(asked).size());
    const QString text = QStringLiteral("Loved it from the first bar (%1)").arg(kind);

    pointerClick(composer->postContents());
    QTest::keyClicks(composer->postContents(), text);
    QSignalSpy posted(composer, &TQAlbumPostCommentItem::postFinished);
    pointerClick(composer->postButton());
    // The reply may be in while the click's events are handled.
    QTRY_COMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(1).toString(), QStringLiteral("发表成功"));
    // Asked for again, and the user's own comment is in the list, newest first.
    QTRY_COMPARE(int(service.requests(asked).size()), requests + 1);
    QTRY_COMPARE(commentTexts(list).size(), shown.size() + 1);
    QCOMPARE(commentTexts(list).first(), text);
    QVERIFY(list->itemAt(1)->isVisible());
}

void TestAlbumWindow::commentsDrawnInTheirTab()
{
    QFETCH(QString, kind);
    const CommentsPage opened = openComments(kind);
    QVERIFY(opened.list);
    TQAlbumCommentList *list = opened.list;
    QVERIFY(list->itemCount() > 1);
    QTRY_VERIFY(opened.tabs->isVisible());
    // The window drawn while the comments wait behind another tab, as any drop shadow's drawing
    // draws it: Qt lays out what is hidden first.
    QVERIFY(!mainWindow()->grab().isNull());
    pointerClick(opened.tabs->optionButtons().at(opened.commentsTab));
    QTRY_VERIFY(list->isVisible() && list->itemAt(1) && list->itemAt(1)->isVisible());
    QVERIFY(waitPainted(mainWindow()));
    const QImage shot = mainWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int checked = 0;
    for (int i = 1; i < list->itemCount(); ++i) {
        auto *item = qobject_cast<TQAlbumCommentItem *>(list->itemAt(i));
        QVERIFY(item);
        // Those whose name is in sight whole (not under the bar).
        if (TQViewsInSight::rectInSight(item->name()) != item->name()->rect())
            continue;
        QVERIFY2(drawnWhite(shot, item->name()), qPrintable(QStringLiteral("comment %1's name is not drawn").arg(i)));
        ++checked;
    }
    QVERIFY(checked > 0);
}

CW_TEST_MAIN(TestAlbumWindow)
#include "tst_albumwindow.moc"
