// The song-list pages in the real main window, against the local service with a logged-in user,
// reached as a user reaches them: the discover page's "歌单" tab, a category pick and a list's page
// (play all, favourite and back), the sidebar's own list, favourites and recently played. With CW_SHOT_DIR set, the window is saved as PNG at each stop.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "WindowPointer.h"
#include "helper_SongListFixture.h"
#include "platform/ImageLoader.h"

#include "LocalServiceStack.h"
#include "controls/TQButton.h"
#include "controls/TQOptionalView.h"
#include "controls/TQTapTextFeild.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"
#include "songlists/TQCollectionSingleView.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQMyCollectionView.h"
#include "songlists/TQMySongMenuVC.h"
#include "songlists/TQRecentPlayVC.h"
#include "songlists/TQSongMenuCateVC.h"
#include "songlists/TQSongMenuController.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuDetailView.h"
#include "songlists/TQSongMenuHeader.h"
#include "songlists/TQSongMenuTopView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QSignalSpy>

using namespace songlistfixture;

class TestSongListsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void songListsTab();
    void categoryPopoverOpensUnderItsButton();
    void ownListFromTheSidebar();
    void favouritesThenRecentlyPlayed();

private:
    void shot(const QString &name);
    LocalService service;
    SliceServer slices{nullptr};
    std::unique_ptr<cwtest::NetworkWatch> watch; // from each test's start
};

void TestSongListsWindow::initTestCase()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(startService(service));
    QVERIFY(LocalServiceStack::attachSlices(service, slices));
    installAlertHook();
    service.withContext([](ServiceContext &ctx) {
        ServiceUser &u = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue);
        u.followedMusic = {3000000001, 3000000021};
        u.followedAlbums = {5000000001};
        u.followedMusiclists = {6000000002};
        u.playlists = {OwnPlaylist{7100000001, "夜里听", {3000000011, 3000000012}}};
    });
    logIn();
    TQMainWindowController::shared()->window()->show();
}

void TestSongListsWindow::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("CW_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // The covers asked for have come over the loopback and are shown.
    QVERIFY(QTest::qWaitFor([] { return ImageLoader::shared()->fetchesUnderWay() == 0; }, 10000));
    QVERIFY(TQMainWindowController::shared()->window()->grab().save(dir + QLatin1Char('/') + name + ".png"));
}

void TestSongListsWindow::songListsTab()
{
    auto discover = TQFirstMenuController::shared();
    discover->moveToFront(1);
    TQSongMenuController *tab = discover->songController();
    QTRY_COMPARE(tab->items().size(), 3);
    QTRY_COMPARE(tab->songCateModels().size(), 2);
    QVERIFY(tab->view()->isVisible());
    shot("songlists-tab");
    tab->topView()->upDown();
    shot("songlists-popover");
    QSignalSpy changed(tab, &TQSongMenuController::itemsChanged);
    tab->topView()->cateVC()->selectTag(0, 1); // 风格 - 爵士
    QVERIFY(changed.wait(5000));
    QCOMPARE(tab->items().size(), 1);
    QCOMPARE(tab->items().first()->name, QStringLiteral("深夜爵士"));
    shot("songlists-category");

    // Its page, as a click on the tile opens it.
    tab->musicSheet()->selectItem(0);
    auto page = std::dynamic_pointer_cast<TQSongMenuDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
    QVERIFY(page);
    QTRY_VERIFY(page->songView()->songMenuDetailModel() != nullptr);
    QTRY_COMPARE(page->songView()->commentFrameModels().size(), 0); // this list has none
    TQSongMenuHeader *header = page->songView()->detailTop();
    QCOMPARE(header->albumName()->stringValue(), QStringLiteral("深夜爵士"));
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("取消收藏")); // a favourite already
    shot("songlist-detail");
    QSignalSpy followed(header, &TQSongMenuHeader::followFinished);
    header->collectionAlbum();
    QVERIFY(followed.wait(5000));
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("收藏"));
    header->collectionAlbum();
    QVERIFY(followed.wait(5000));
    QCOMPARE(header->tile(1)->stringValue(), QStringLiteral("取消收藏"));
    header->playAll();
    QCOMPARE(queueTitles().size(), 2);
    TQPlayerVC::shared()->stopPlayNow();
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QVERIFY(tab->view()->isVisible());
}

// With room above and below the tag button on the screen, a click on the button opens the
// categories under it, inside the window, clear of the title bar.
void TestSongListsWindow::categoryPopoverOpensUnderItsButton()
{
    QWidget *window = TQMainWindowController::shared()->window();
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(screen.height() >= 1000, "the test screen is too small to offer room on both sides");
    window->move(screen.left() + 50, screen.top() + 260);
    auto discover = TQFirstMenuController::shared();
    discover->moveToFront(1);
    TQSongMenuTopView *top = discover->songController()->topView();
    QTRY_VERIFY(top->isVisible());
    TQButton *tag = top->tagBtn();
    const QRect button(tag->mapToGlobal(QPoint()), tag->size());
    QVERIFY(button.top() - 300 > screen.top()); // room above too
    cwtest::clickCentre(tag);
    NSPopoverPtr popover = TQPopoverManager::shared()->popover();
    QTRY_VERIFY(popover && popover->isShown());
    const QRect shown = popover->frameView()->frameGeometry();
    QCOMPARE(shown.size(), QSize(603, 300));
    QVERIFY2(shown.top() > button.bottom(),
             qPrintable(QStringLiteral("popover top %1, button bottom %2").arg(shown.top()).arg(button.bottom())));
    QVERIFY(shown.top() > window->mapToGlobal(QPoint(0, 72)).y());
    QVERIFY(top->arrowBtn()->selected());
    TQPopoverManager::shared()->hidePopover();
    QVERIFY(!top->arrowBtn()->selected());
    window->move(screen.topLeft());
}

void TestSongListsWindow::init()
{
    watch = std::make_unique<cwtest::NetworkWatch>();
}

void TestSongListsWindow::cleanup()
{
    // What a case set playing, and the requests it started, end with it: the next case starts
    // from a stopped player, not in the middle of the last one's track change.
    QVERIFY(watch->waitAllDelivered());
    TQPlayerVC::shared()->stopPlayNow();
    QTRY_COMPARE(TQPlayerVC::shared()->player()->status(), quint64(TQPlayerStatusStopped));
}

void TestSongListsWindow::ownListFromTheSidebar()
{
    QTRY_COMPARE(TQMainMenuView::shared()->menuBottomNames().size(), 1);
    TQMainMenuView::shared()->didSelectItem(1, 0);
    auto page = std::dynamic_pointer_cast<TQMySongMenuVC>(TQInterfaceSkipManager::shared()->mainVcs().first());
    QVERIFY(page);
    QTRY_COMPARE(page->mySongMenus().size(), 2);
    QCOMPARE(page->detailTop()->albumName()->stringValue(), QStringLiteral("夜里听"));
    shot("own-songlist");
}

void TestSongListsWindow::favouritesThenRecentlyPlayed()
{
    TQMainMenuView::shared()->didSelectItem(0, 1);
    auto page = TQCollectionVC::shared();
    QCOMPARE(TQInterfaceSkipManager::shared()->mainVcs().first(), std::static_pointer_cast<NSViewController>(page));
    TQMyCollectionView *v = page->myCollectionView();
    QTRY_COMPARE(v->singleView()->singleArray().size(), 2);
    v->optionView()->clickOptionalIndex(2);
    shot("favourites-songs");
    v->singleView()->playAll();
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests("streaming/play/get_segment_index").isEmpty(), 10000);
    // The player records the track it starts; the page shows it on top.
    QTRY_VERIFY_WITH_TIMEOUT(!TQRecentListDB::GetAllRecentPlayLists().isEmpty()
                                 && TQRecentListDB::GetAllRecentPlayLists().first()->musicId == 3000000001LL,
                             10000);
    QSignalSpy shown(TQRecentPlayVC::shared().get(), &TQRecentPlayVC::listShown);
    TQMainMenuView::shared()->didSelectItem(0, 0);
    QVERIFY(shown.wait(10000));
    TQRecentPlayView *recent = TQRecentPlayVC::shared()->recentPlayView();
    // Read on the database's thread as the page shows.
    QTRY_VERIFY(!recent->singleArray().isEmpty() && recent->singleArray().first()->musicId == 3000000001LL);
    shot("recently-played");
    TQPlayerVC::shared()->stopPlayNow();
}

CW_TEST_MAIN(TestSongListsWindow)
#include "tst_songlistswindow.moc"
