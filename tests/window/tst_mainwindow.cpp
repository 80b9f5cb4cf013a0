#include "NetworkWatch.h"
#include "TestHome.h"
#include "TraceCapture.h"
#include "WindowPointer.h"

#include "LocalService.h"
#include "ServiceContext.h"
#include "account/TQNotiVC.h"
#include "account/TQSetVC.h"
#include "account/TQUserVC.h"
#include "album/TQAlbumDetailVC.h"
#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQWindowMetrics.h"
#include "library/TQLocalHiresVC.h"
#include "models/TQLocalMusicModel.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayListView.h"
#include "player/bar/TQPlayerBarView.h"
#include "search/TQSearchPopVC.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQRecentPlayVC.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "window/TQFindMusicView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQLeftCell.h"
#include "window/TQLeftEditCell.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainTopView.h"
#include "window/TQMainWindowController.h"
#include "window/TQMenuController.h"
#include "window/TQMenuSectionHeader.h"
#include "window/TQNavController.h"
#include "window/TQUserAvatar.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {
// Where a view has drawn something on its own ground (the colour of its top-left point).
QRect inkOf(QWidget *w)
{
    // RGB32 drops transparency, so the comparison below is of colour alone. The image is in device
    // pixels, so a result should be compared only with another taken from the same widget on the
    // same screen.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // This works only while the top-left pixel is bare ground. If something were drawn there, its
    // colour would count as ground and the rest of the view as ink.
    const QRgb ground = image.pixel(0, 0);
    // Starts as a null rectangle, which the first union simply replaces. Ink at (3, 2) and (7, 5)
    // gives a rectangle at (3, 2), 5 wide and 4 high.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                ink |= QRect(x, y, 1, 1);
    // A view of one flat colour returns the null rectangle, for which isValid() is false.
    return ink;
}
} // namespace

// The window, its sidebar and the discover page against the local service.
class MainWindowTest : public QObject
{
    Q_OBJECT
    static constexpr int kEdgeClearance = 8; // a text ends this far from the sidebar's edge
    // Its record of requests grows over the whole run, so cases count an endpoint's requests
    // beforehand and expect one more, or look at the last one.
    LocalService svc;
    // Filled by the alert hook set in initTestCase. It is not emptied between cases, so a case
    // that checks it clears it first.
    QStringList alerts;
    // Has no behaviour of its own; it is the observer identity under which the notification
    // callback is registered.
    QObject infoObserver;
    int infoPosts = 0; // "InfoNotification" posts since the window was first shown
    // What the running case (or, for the first, the window's start) asked the service for.
    std::unique_ptr<cwtest::NetworkWatch> caseRequests;

    static QStringList listNames()
    {
        // Reads the sidebar's list models rather than its drawn rows. A blank row waiting for a
        // name has no model and so adds nothing here.
        QStringList names;
        for (const auto &m : TQMainMenuView::shared()->menuBottomNames())
            names << m->songMenuName;
        return names;
    }
    QString mainPageName() const
    {
        // An empty stack gives an empty string, so a comparison fails with a readable message
        // instead of crashing on first().
        const auto &main = TQInterfaceSkipManager::shared()->mainVcs();
        return main.isEmpty() ? QString() : QString::fromLatin1(main.first()->metaObject()->className());
    }

    // Renames a song list as a user does: the row's ··· button, "重命名" in its menu, the name
    // typed over the old one, Return; every click at the drawn place in the window.
    static void renameByPointer(TQLeftEditCell *row, const QString &name)
    {
        // A failing check in this helper returns from the helper only. Callers must ask
        // QTest::currentTestFailed() afterwards and return themselves.
        QVERIFY(cwtest::showMainWindow());
        QTRY_VERIFY(row->isVisible());
        cwtest::pointerClick(row->findChild<TQButton *>());
        QMenu *popup = nullptr;
        // The assignment sits inside the retried expression, so each attempt looks again for the
        // active popup until one is there and is a QMenu.
        QTRY_VERIFY((popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *rename = nullptr;
        for (QAction *a : popup->actions())
            if (a->text() == "重命名")
                rename = a;
        QVERIFY(rename);
        // The action's rectangle is in the menu's own coordinates. The popup is a top-level
        // window, so the same point is valid for its window handle.
        const QPoint at = popup->actionGeometry(rename).center();
        QTest::mouseMove(popup->windowHandle(), at);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(row->edit()->isVisible());
        cwtest::pointerClick(row->edit());
        // Selects the old name, so the first character typed replaces it instead of being added to
        // it.
        QTest::keyClick(row->edit(), Qt::Key_A, Qt::ControlModifier);
        // Key by key into the field, with the text each key gives (keyClicks takes Latin-1 only).
        for (const QChar c : name) {
            // The key code says nothing here; the character travels in the event's text. One event
            // carries one UTF-16 unit, which is enough for the names used in these cases.
            QTest::sendKeyEvent(QTest::Press, row->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, row->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Compared before Return, so that a typing failure is told apart from a rename that was
        // typed correctly but not saved.
        QCOMPARE(row->edit()->text(), name);
        QTest::keyClick(row->edit(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // Made before the service starts and the window appears, so it also covers the requests of
        // the start. The init() before the first case keeps this watch instead of making another.
        caseRequests = std::make_unique<cwtest::NetworkWatch>();
        QVERIFY(svc.start(0));
        // The service has to be running for its address to be known, and the address has to be
        // stored before the window is first asked for below, because showing it sends requests.
        NSUserDefaults::standardUserDefaults()->setObject(svc.baseUrl(), QStringLiteral("APIBaseURL"));
        // The window starts with a user already stored; userAreaFromTheService later expects this
        // name in the sidebar.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}, {"userName", "窗口"}});
        // Records each alert's text and presses its first button, so that no alert waits for a
        // person. Every alert raised during the run must therefore have at least one button.
        TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
            alerts << a->messageText();
            a->buttons().first()->click();
        });
        // Registered before the window is shown, so the post of the first showing is counted;
        // oneInfoNotificationPerResize starts from that 1.
        NSNotificationCenter::defaultCenter()->addObserver(&infoObserver, "InfoNotification",
                                                           [this](const NSNotification &) { ++infoPosts; });
        TQMainWindowController::shared()->window()->show();
    }

    // After the first case the pointer is empty, because cleanup() has reset it, and a new watch
    // is made. With a data table this happens for each row.
    void init()
    {
        if (!caseRequests)
            caseRequests = std::make_unique<cwtest::NetworkWatch>();
    }

    // A reply still on the way when a case ends (the membership asked for at the start, say)
    // would land in the next case, over the state that case has set.
    void cleanup()
    {
        // The wait comes before the reset because the watch is what knows which replies are
        // outstanding. If the wait fails, the check returns early and the next case carries on
        // with the same watch.
        QVERIFY(caseRequests->waitAllDelivered());
        caseRequests.reset();
    }

    void discoverPageSendsItsFirstRequests()
    {
        // The hidden tabs and the hidden messages view are built after the first frame, with
        // nothing asking for them: their requests go out all the same.
        const QStringList endpoints{"streaming/home/get",
                                    "streaming/musiclist/find_by_category",
                                    "streaming/musiclist/get_categories",
                                    "streaming/album/get_allcategories",
                                    "streaming/music/find_hot_snapshoot",
                                    "streaming/internal_message/find"};
        // Each endpoint gets its own wait, so the order in which the requests arrive does not
        // matter, and a failure names the endpoint that was not asked for.
        for (const QString &e : endpoints)
            QTRY_VERIFY2(!svc.requests(e).isEmpty(), qPrintable(e));
        // Looks at the first request, the one sent by the start, whatever later requests to the
        // same endpoint may ask for.
        QCOMPARE(svc.requests("streaming/music/find_hot_snapshoot").first().content().value("type").toString(),
                 QString("D"));
        auto first = TQFirstMenuController::shared();
        QCOMPARE(mainPageName(), QString("TQFirstMenuController"));
        QCOMPARE(first->frontView(), first->views().first().data());
        // Two ways of changing the front tab are checked, both counting from 0 in views(). The
        // second also leaves the first tab in front for later cases.
        first->moveToFront(3);
        QCOMPARE(first->frontView(), first->views().at(3).data());
        first->switchOptionalIndex(0);
        QCOMPARE(first->frontView(), first->views().first().data());
    }

    void fourAreas()
    {
        auto *c = TQMainWindowController::shared();
        QWidget *content = c->window()->contentView();
        // Waits until the content view fills the window, because the expected rectangles below are
        // worked out from its size.
        QTRY_COMPARE(content->size(), c->window()->size());
        // With 1192 x 720 the player bar is (0, 624, 1192, 96), the sidebar (0, 0, 240, 624), the
        // top bar (240, 0, 952, 72) and the page area (240, 72, 952, 552). Together they tile the
        // content without gap or overlap.
        const int w = content->width(), h = content->height();
        QCOMPARE(c->playerView()->geometry(), QRect(0, h - 96, w, 96));
        QCOMPARE(c->menuVC()->view()->geometry(), QRect(0, 0, 240, h - 96));
        QCOMPARE(c->navVC()->view()->geometry(), QRect(240, 0, w - 240, 72));
        QCOMPARE(c->mainVC()->view()->geometry(), QRect(240, 72, w - 240, h - 96 - 72));
        QVERIFY(c->QRCode()->isHidden());
        // The value runs against its key: "isShow" 0 shows the code and 1 hides it.
        c->QRCodeShow({{"isShow", 0}});
        QVERIFY(!c->QRCode()->isHidden());
        // Drawn on first showing, it shows the QR code image, not an empty label.
        QCOMPARE(c->QRCode()->pixmap().size(), QSize(200, 200));
        c->QRCodeShow({{"isShow", 1}});
        QVERIFY(c->QRCode()->isHidden());
    }

    void playerBarAndQueuePanel()
    {
        auto *c = TQMainWindowController::shared();
        QCOMPARE(c->playerVC(), TQPlayerVC::shared());
        // The casts here and below give QCOMPARE two operands of one type. They also compare the
        // right base-class address where a class has several bases.
        QCOMPARE(c->playerView(), static_cast<QWidget *>(TQPlayerVC::shared()->view()));
        QCOMPARE(TQPlayerVC::shared()->delegate(), static_cast<TQPlayListAppearDelegate *>(c));
        // Every route the pages reach above their areas is filled in by the window.
        const TQPageRoutes &routes = TQPageRoutes::shared();
        QVERIFY(routes.albumPage && routes.songListPage && routes.songListPageForList && routes.artistPage);
        QVERIFY(routes.discoverTab && routes.discoverPage && routes.memberWindow && routes.userSongLists);
        QCOMPARE(routes.userSongLists().size(), TQMainMenuView::shared()->menuBottomNames().size());
        // The route returns a pointer to a more general type, so the cast both proves which page
        // was made and gives access to its album id.
        const auto album = std::dynamic_pointer_cast<TQAlbumDetailVC>(routes.albumPage(42));
        QVERIFY(album);
        QCOMPARE(album->albumId(), qint64(42));
        // Making the page is enough to send the detail request; it is not put on screen here.
        QTRY_VERIFY(!svc.requests("streaming/album/get_detail").isEmpty());

        QWidget *area = c->mainVC()->view();
        auto *queue = TQPlayListInstance::sharedInstance();
        const auto entry = [](const QString &title) {
            auto e = std::make_shared<TQLocalMusicModel>();
            e->title = title;
            e->url = QStringLiteral("file:///music/%1.flac").arg(title);
            return e;
        };
        queue->addSongToPlayListReturnExist(entry("one"));
        // Taken from the queue rather than assumed to be 1, so songs already in it do not upset
        // the later comparisons.
        const int rows = int(queue->songsArr().size());

        // First press: made and shown over the content area, on top of it.
        QVERIFY(!c->playListView());
        // The panel must not exist yet, so no earlier case may call showPlayList().
        c->showPlayList();
        TQPlayListView *panel = c->playListView();
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), area);
        QCOMPARE(panel->geometry(), area->rect());
        // Qt keeps sibling widgets in the children list in stacking order, so the last child is
        // the one drawn on top.
        QCOMPARE(area->children().last(), panel);
        QCOMPARE(panel->rowCount(), rows);

        // Second press: out of the view, kept.
        queue->addSongToPlayListReturnExist(entry("two"));
        c->showPlayList();
        QCOMPARE(c->playListView(), panel);
        // Taken out, the panel has no parent, so the content area neither shows nor owns it. The
        // unchanged pointer shows that it was kept and not rebuilt.
        QVERIFY(!panel->parentWidget());

        // Third press: back on top, rows reloaded from the queue.
        c->showPlayList();
        QCOMPARE(panel->parentWidget(), area);
        QCOMPARE(panel->geometry(), area->rect());
        // "two" was queued while the panel was out of the view, so the extra row can only come
        // from a reload on showing.
        QCOMPARE(panel->rowCount(), rows + 1);

        // The message centre opens above a panel shown before it.
        c->showNotiView();
        QCOMPARE(area->children().last(), c->notiVC()->view());
        c->showNotiView();
        QVERIFY(c->notiVC()->isHidden());
        // The panel stayed in place beneath the message centre, so this press takes it out rather
        // than showing it again, and the content area is clear for later cases.
        c->showPlayList();
        QVERIFY(!panel->parentWidget());
    }

    void snapping_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("expected");
        // The rows pin the borders of the jump: 1192 stays small, 1193 to 1399 go large, 1400 and
        // 1600 go small, and 1800 is the large size itself. So a small window dragged a little
        // wider grows, and a large one dragged narrower shrinks.
        QTest::newRow("1192") << 1192 << QSize(1192, 720);
        QTest::newRow("1193") << 1193 << QSize(1800, 1000);
        QTest::newRow("1399") << 1399 << QSize(1800, 1000);
        QTest::newRow("1400") << 1400 << QSize(1192, 720);
        QTest::newRow("1600") << 1600 << QSize(1192, 720);
        QTest::newRow("1800") << 1800 << QSize(1800, 1000);
    }
    void snapping()
    {
        QFETCH(int, width);
        QFETCH(QSize, expected);
        auto *c = TQMainWindowController::shared();
        // The method returns the size to take and resizes nothing here. The height of 777 belongs
        // to neither size, so the result shows that the height is replaced along with the width.
        QCOMPARE(c->windowWillResize(QSize(width, 777)), expected);
        // With this flag on, the proposed size passes through untouched. It is turned off again
        // because the controller is shared and later cases depend on the snapping.
        c->setIsResize(true);
        QCOMPARE(c->windowWillResize(QSize(width, 777)), QSize(width, 777));
        c->setIsResize(false);
    }

    void sizeLimits_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QSize>("maximum");
        // The large size needs a screen at least 1920 wide. At 1919 the maximum equals the
        // minimum, which fixes the window at 1192 x 720.
        QTest::newRow("1440") << 1440 << QSize(1192, 720);
        QTest::newRow("1919") << 1919 << QSize(1192, 720);
        QTest::newRow("1920") << 1920 << QSize(1800, 1000);
        QTest::newRow("2560") << 2560 << QSize(1800, 1000);
    }
    void sizeLimits()
    {
        QFETCH(int, screenWidth);
        QFETCH(QSize, maximum);
        // The pair is minimum first, maximum second. It is checked as a plain calculation, then
        // again as applied to the real window.
        const auto limits = TQMainWindowController::contentSizeLimits(screenWidth);
        QCOMPARE(limits.first, QSize(1192, 720));
        QCOMPARE(limits.second, maximum);
        auto *c = TQMainWindowController::shared();
        c->applySizeLimits(screenWidth);
        QCOMPARE(c->window()->minimumSize(), QSize(1192, 720));
        QCOMPARE(c->window()->maximumSize(), maximum);
    }

    void oneInfoNotificationPerResize()
    {
        auto *c = TQMainWindowController::shared();
        // The window's first showing was one resize: wait for its post before counting.
        QTRY_COMPARE(infoPosts, 1);
        // Allows the large size. Limits left from a narrow screen would hold the window at 1192 x
        // 720 and the first drag could not grow it.
        c->applySizeLimits(1920);
        // The drag below has to begin at the small size, or 1300 would not be a step up.
        QCOMPARE(c->window()->size(), QSize(1192, 720));
        // A drag to 1300 wide jumps to the large size: one post.
        c->window()->resize(1300, 800);
        // Snapping resizes the window a second time within the same drag, so the single post
        // expected below covers two size changes.
        QTRY_COMPARE(c->window()->size(), QSize(1800, 1000));
        QCOMPARE(TQWindowMetrics::mainWindowWidth(), 1800);
        QVERIFY(TQWindowMetrics::isLargeWindow());
        QTRY_COMPARE(infoPosts, 2);
        // A drag to 1600 wide falls back to the small size: one post, not two.
        c->window()->resize(1600, 900);
        QTRY_COMPARE(c->window()->size(), QSize(1192, 720));
        QTRY_COMPARE(infoPosts, 3);
        // A second post for this drag would be due a fixed time after its resize: a timer of that
        // time set now fires after it.
        QTimer barrier;
        barrier.setSingleShot(true);
        // Qt's default coarse timer may fire up to five per cent early, which could end the wait
        // before a second post had its chance.
        barrier.setTimerType(Qt::PreciseTimer);
        QSignalSpy passed(&barrier, &QTimer::timeout);
        barrier.start(TQMainWindowController::kInfoDelayMs);
        QVERIFY(passed.wait());
        // An exact check after the barrier, unlike the retried one above, which passes as soon as
        // the count touches 3. A late extra post from the first drag would show here too, as 4.
        QCOMPARE(infoPosts, 3);
        QVERIFY(!TQWindowMetrics::isLargeWindow());
        // Posts are not merged: three callbacks, three posts.
        for (int i = 0; i < 3; ++i)
            c->windowDidResize();
        // Starts from 3, and the three direct calls bring it to 6 although the window's size did
        // not change.
        QTRY_COMPARE(infoPosts, 6);
        // Puts the maximum back to 1192 x 720, so later cases run in the small window.
        c->applySizeLimits(1440);
    }

    void sectionHeaders()
    {
        auto *menu = TQMainMenuView::shared();
        QCOMPARE(menu->header(0)->textLabel()->stringValue(), QString("我的音乐"));
        // isHidden() asks whether the button itself was hidden. isVisible() would also be false
        // whenever a parent or the window is not showing.
        QVERIFY(menu->header(0)->addButton()->isHidden());
        QVERIFY(!menu->header(0)->freeTrailBtn()->isHidden());
        // The parent is checked first because the button's geometry is in its parent's
        // coordinates; only then can it be compared with the header's rectangle.
        QCOMPARE(menu->header(0)->freeTrailBtn()->parentWidget(), menu->header(0));
        QVERIFY(menu->header(0)->rect().contains(menu->header(0)->freeTrailBtn()->geometry()));
        QCOMPARE(menu->header(1)->textLabel()->stringValue(), QString("我的歌单"));
        QVERIFY(!menu->header(1)->addButton()->isHidden());
        QVERIFY(menu->header(1)->freeTrailBtn()->isHidden());
    }

    // "免费试听" is drawn whole and in the same size before the pointer comes, under it, and
    // after it has gone, and in the same colour after the pointer has gone as before it came.
    void freeTrialTitleLooksTheSameAfterThePointer()
    {
        QVERIFY(cwtest::showMainWindow());
        auto *header = TQMainMenuView::shared()->header(0);
        TQButton *trial = header->freeTrailBtn();
        QTRY_VERIFY(trial->isVisible());
        // The resting point is the header's own title: inside the window, so the move is delivered
        // there, but off the button.
        const QPoint away = cwtest::inWindow(header->textLabel());
        cwtest::pointerMove(away);
        const QRect before = inkOf(trial);
        // Without this a title that is not drawn at all would pass, since one empty rectangle
        // equals another.
        QVERIFY(before.isValid());
        const QImage restsAs = trial->grab().toImage();
        // The second pass starts from a button that has already been entered and left once, so a
        // change that builds up or sticks is caught too.
        for (int pass = 0; pass < 2; ++pass) {
            cwtest::pointerMove(cwtest::inWindow(trial));
            QTRY_VERIFY(trial->underMouse());
            // Under the pointer only the extent is compared, because the colour may differ there.
            // The whole image is compared once the pointer has left.
            QCOMPARE(inkOf(trial), before);
            cwtest::pointerMove(away);
            QTRY_VERIFY(!trial->underMouse());
            QCOMPARE(inkOf(trial), before);
            QVERIFY2(trial->grab().toImage() == restsAs, "the title's colour changed after the pointer left");
        }
    }

    void clickOutsideTheUserPopoverActsThere_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("search box") << "search box";
        QTest::newRow("sidebar row") << "本地Hi-Res音乐"; // the rows above it lie under the popover
        QTest::newRow("settings button") << "settings";
    }
    // The click that closes the user popover also reaches what it was on, as a click that
    // closes the search popover does: one click, not two.
    void clickOutsideTheUserPopoverActsThere()
    {
        QFETCH(QString, target);
        auto *menu = TQMainMenuView::shared();
        TQMainTopView *top = TQMainWindowController::shared()->navVC()->topView();
        // Logging in, returning to the discover page and removing the pages above it give each
        // data row the same start, whatever the one before it opened.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}, {"userName", "窗口"}});
        menu->loginSuccess();
        menu->findMusic();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        QVERIFY(cwtest::showMainWindow());
        menu->openUserInfo(); // what the pointer entering the avatar does
        NSPopoverPtr popover;
        // The popover is kept in a local variable because the check after the click must ask this
        // same object; by then the manager may be holding another one.
        QTRY_VERIFY((popover = TQPopoverManager::shared()->popover()) && popover->isShown());
        QCOMPARE(popover->contentViewController().get(), static_cast<NSViewController *>(menu->userVC()));

        // The default serves the "sidebar row" data row, whose target matches neither of the two
        // strings tested below.
        QWidget *clicked = menu->fixedRow(2);
        if (target == QLatin1String("search box"))
            clicked = top->searchBar();
        else if (target == QLatin1String("settings"))
            clicked = top->findChild<TQButton *>(QStringLiteral("rightBtn1"));
        // findChild gives null when no button has that object name, and the click helper should
        // not be handed a null widget.
        QVERIFY(clicked);
        cwtest::pointerClick(clicked);
        QTRY_VERIFY(!popover->isShown());
        if (target == QLatin1String("search box")) {
            QTRY_VERIFY(top->popOverVC()->isShown());
            // Closes the search popover again, so that it is not open when the next data row
            // begins.
            QTest::keyClick(top->searchBar(), Qt::Key_Escape);
            QTRY_VERIFY(!top->popOverVC()->isShown());
        } else if (target == QLatin1String("settings")) {
            const auto &up = TQInterfaceSkipManager::shared()->upVcs();
            // The emptiness test must come first, since last() needs an element. The cast stays
            // null until the settings page is on top, so the wait covers that as well.
            QTRY_VERIFY(!up.isEmpty() && dynamic_cast<TQSetVC *>(up.last().get()));
            TQInterfaceSkipManager::shared()->removeAllAboverVC();
        } else {
            QTRY_COMPARE(mainPageName(), QString("TQLocalHiresVC"));
            menu->findMusic();
        }
    }

    void membershipLabel_data()
    {
        QTest::addColumn<qint64>("grade");
        QTest::addColumn<QString>("gradeName");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("expected");
        // A trial name wins over the grade and is shown as it is: 200 with "体验PLUS会员" does not
        // become "CorawavePLUS会员". The previous text "x" in two rows shows that such a name
        // replaces what was there. Grade 0 with any other name in the table returns the previous
        // text, even an empty one.
        QTest::newRow("member") << qint64(100) << "年费会员"
                                << ""
                                << "Corawave会员";
        QTest::newRow("plus") << qint64(200) << "PLUS"
                              << ""
                              << "CorawavePLUS会员";
        QTest::newRow("trial plus by name") << qint64(200) << "体验PLUS会员"
                                            << ""
                                            << "体验PLUS会员";
        QTest::newRow("trial by name, grade 100") << qint64(100) << "体验会员"
                                                  << "x"
                                                  << "体验会员";
        QTest::newRow("trial name, grade 0") << qint64(0) << "体验会员"
                                             << "x"
                                             << "体验会员";
        QTest::newRow("unknown grade keeps text") << qint64(0) << "其他"
                                                  << "Corawave会员"
                                                  << "Corawave会员";
        QTest::newRow("unknown grade, empty") << qint64(0) << "其他"
                                              << ""
                                              << "";
    }
    void membershipLabel()
    {
        QFETCH(qint64, grade);
        QFETCH(QString, gradeName);
        QFETCH(QString, previous);
        QFETCH(QString, expected);
        // The previous text is passed in rather than read from the label, so the rule can be
        // checked without a login or a reply.
        QCOMPARE(TQMainMenuView::membershipLabel(grade, gradeName, previous), expected);
    }

    void userAreaFromTheService()
    {
        // Start with a stored user: name and label arrive with the membership reply.
        auto *menu = TQMainMenuView::shared();
        QTRY_COMPARE(menu->nameLb()->stringValue(), QString("窗口"));
        QTRY_VERIFY(!svc.requests("streaming/register_login_device").isEmpty());
        QVERIFY(!menu->memberLb()->stringValue().isEmpty());
        QVERIFY(TQUserManager::shared()->getUserMembership());
    }

    void refusedMembershipIsNotApplied()
    {
        auto *menu = TQMainMenuView::shared();
        // Gives the store a known membership that a refused reply must leave alone.
        TQUserManager::shared()->saveUserMembership(QVariantMap{{"grade", 200}, {"gradeName", "PLUS"}});
        const QString label = menu->memberLb()->stringValue();
        svc.setFault("streaming/member/get_basic_info", ServiceFault::code("500"));
        // Made just before the call, so the wait below is for the reply to this login and not for
        // an earlier one.
        cwtest::NetworkWatch net;
        menu->loginSuccess();
        // Without waiting for delivery the two checks that follow would pass simply because
        // nothing had arrived yet.
        QVERIFY(net.waitDelivered("streaming/member/get_basic_info"));
        QCOMPARE(TQUserManager::shared()->getUserMembership()->grade, qint64(200));
        QCOMPARE(menu->memberLb()->stringValue(), label);
        svc.clearFault("streaming/member/get_basic_info");
    }

    // The service may give a list's id as decimal text, as a number or as text that is no
    // number; it accepts it back only in that form.
    void songListAddRenameDelete_data()
    {
        QTest::addColumn<int>("form");
        // The order of the rows matters: text, number, text. Both text forms look alike to the
        // wait at the start of the case, so the number row between them makes that wait see a real
        // change.
        QTest::newRow("decimal text ids") << int(ServiceUserState::PlaylistIdForm::DecimalText);
        QTest::newRow("number ids") << int(ServiceUserState::PlaylistIdForm::Number);
        QTest::newRow("non-decimal text ids") << int(ServiceUserState::PlaylistIdForm::PrefixedText);
    }
    void songListAddRenameDelete()
    {
        QFETCH(int, form);
        // Set before the lists are asked for, so that the refetched ids come in this form.
        svc.withContext(
            [form](ServiceContext &ctx) { ctx.state.setPlaylistIdForm(ServiceUserState::PlaylistIdForm(form)); });
        auto *menu = TQMainMenuView::shared();
        menu->getMySongMenu();
        // Holds when each id is a string exactly if the form is not Number. With Number, false
        // differs from true; with either text form, true differs from false. An empty list
        // satisfies it at once.
        QTRY_VERIFY(std::all_of(menu->menuBottomNames().begin(), menu->menuBottomNames().end(), [form](const auto &m) {
            return (m->playlistId.typeId() == QMetaType::QString)
                   != (form == int(ServiceUserState::PlaylistIdForm::Number));
        }));
        // The names at the start; the case must end with exactly these, or its lists would leak
        // into the next data row.
        const QStringList before = listNames();
        menu->addSongMenuName();
        menu->addSongMenuName(); // no second blank row
        QCOMPARE(menu->songListRows().size(), before.size() + 1);
        // The blank row goes on top and has no model, which is how it differs from the rows of
        // saved lists.
        QCOMPARE(menu->songListRows().first()->songMenuModel(), nullptr);

        // An empty name only removes the blank row.
        const int saves = svc.requests("streaming/play/saveUserPlaylist").size();
        menu->songListRows().first()->edit()->setText(QString());
        // Calls the end of editing directly, so this part needs neither focus nor a visible
        // window. The pointer and keyboard path is covered by renameByPointer.
        menu->songListRows().first()->controlTextDidEndEditing();
        QCOMPARE(menu->songListRows().size(), before.size());
        QCOMPARE(svc.requests("streaming/play/saveUserPlaylist").size(), saves);

        menu->addSongMenuName();
        TQLeftEditCell *blank = menu->songListRows().first();
        blank->edit()->setText("晨跑");
        blank->controlTextDidEndEditing();
        QTRY_VERIFY(listNames().contains("晨跑"));
        const auto created = svc.requests("streaming/play/saveUserPlaylist").last().content();
        // A new list is sent with id 0. The default of -1 matters: a missing or non-numeric value
        // would otherwise also read as 0 and pass.
        QCOMPARE(created.value("playlistId").toInt(-1), 0);
        QCOMPARE(created.value("musicIds").toString(), QString(""));

        TQSongMenuModelPtr list;
        // The service chooses the id, so the new list is found by name. The pointer kept here
        // still holds the old id after the rename, which the checks below rely on.
        for (const auto &m : menu->menuBottomNames())
            if (m->songMenuName == "晨跑")
                list = m;
        QVERIFY(list);
        // Taken before the rename, because the number of lists is what tells a rename from a list
        // newly made.
        const int count = menu->menuBottomNames().size();
        TQLeftEditCell *row = nullptr;
        for (TQLeftEditCell *r : menu->songListRows())
            if (r->songMenuModel() == list)
                row = r;
        QVERIFY(row);
        renameByPointer(row, "夜跑");
        // A failed check in the helper does not end this case by itself. Going on would only add
        // misleading failures.
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(listNames().contains("夜跑"));
        // The rename sends the id as a number, as create and add-track do. An id that is no
        // number goes out as 0, which the service takes for a new list; the old one stays.
        const bool decimal = form != int(ServiceUserState::PlaylistIdForm::PrefixedText);
        const QJsonValue sentId = svc.requests("streaming/play/saveUserPlaylist").last().content().value("playlistId");
        // QJsonValue compares type as well as value: an id held as the text "123" must go out as
        // the number 123, and the string "123" would fail. Text that is no number converts to 0.
        QCOMPARE(sentId, QJsonValue(decimal ? list->playlistId.toLongLong() : 0));
        QCOMPARE(menu->menuBottomNames().size(), decimal ? count : count + 1);
        if (!decimal) {
            QVERIFY(listNames().contains("晨跑"));
            // The rename made a second list, so the first is deleted here; otherwise the final
            // comparison with the starting names would fail.
            menu->deleteSongMenuName(list);
            QTRY_VERIFY(!listNames().contains("晨跑"));
        }

        // A refused delete leaves the row. (The stand-in still carries the delete out under a
        // forced code, so the sidebar keeps a row the service no longer has until it refetches.)
        TQSongMenuModelPtr renamed;
        // Looked up again, since the refetch may have replaced the models, and with ids that are
        // no numbers "夜跑" is a different list from the one kept above.
        for (const auto &m : menu->menuBottomNames())
            if (m->songMenuName == "夜跑")
                renamed = m;
        QVERIFY(renamed);
        svc.setFault("streaming/play/deleteUserPlaylist", ServiceFault::code("0"));
        {
            // The inner scope limits this watch to the refused delete, so the count of 0 refetches
            // is not mixed with those of the steps before or after.
            cwtest::NetworkWatch net;
            menu->deleteSongMenuName(renamed);
            QVERIFY(net.waitDelivered("streaming/play/deleteUserPlaylist"));
            QCOMPARE(net.sent("streaming/play/findUserPlaylist"), 0);
        }
        QVERIFY(listNames().contains("夜跑"));
        svc.clearFault("streaming/play/deleteUserPlaylist");

        // An accepted delete refetches: the list is gone.
        menu->addSongMenuNames("午跑", QVariant());
        QTRY_VERIFY(listNames().contains("午跑"));
        QVERIFY(!listNames().contains("夜跑"));
        TQSongMenuModelPtr noon;
        for (const auto &m : menu->menuBottomNames())
            if (m->songMenuName == "午跑")
                noon = m;
        menu->deleteSongMenuName(noon);
        QTRY_VERIFY(!listNames().contains("午跑"));
        QCOMPARE(listNames(), before);
        // The form lives in the shared service, so it is put back for the cases that follow.
        svc.withContext(
            [](ServiceContext &ctx) { ctx.state.setPlaylistIdForm(ServiceUserState::PlaylistIdForm::DecimalText); });
    }

    void refusedListReplyKeepsTheLists()
    {
        auto *menu = TQMainMenuView::shared();
        const int first = svc.requests("streaming/play/findUserPlaylist").size();
        menu->getMySongMenu();
        QTRY_COMPARE(svc.requests("streaming/play/findUserPlaylist").size(), first + 1);
        const QStringList before = listNames();
        // The refused reply carries a list the sidebar does not show yet.
        svc.withContext([](ServiceContext &ctx) {
            // Added straight to the service's own state, so the sidebar hears nothing of it. If
            // the refused reply were applied, this name would appear among the rows.
            ctx.state.user("cw-window", ctx.catalogue).playlists.append(OwnPlaylist{7199999999, "被拒时的歌单", {}});
        });
        svc.setFault("streaming/play/findUserPlaylist", ServiceFault::code("401"));
        cwtest::NetworkWatch net;
        menu->getMySongMenu();
        // The names are compared only after the refusal has been delivered; before that they would
        // be unchanged in any case.
        QVERIFY(net.waitDelivered("streaming/play/findUserPlaylist"));
        QCOMPARE(listNames(), before);
        svc.clearFault("streaming/play/findUserPlaylist");
        // Takes off the list added above, which is still the last one because nothing else was
        // saved in between.
        svc.withContext([](ServiceContext &ctx) { ctx.state.user("cw-window", ctx.catalogue).playlists.removeLast(); });
    }

    void navigation_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("alert");
        // Logged out, recent and favourites stay on the discover page and raise one alert, while
        // local music opens without a login. Logged in, the three rows open their own pages
        // without an alert.
        QTest::newRow("out: recent") << false << 0 << "TQFirstMenuController" << true;
        QTest::newRow("out: favourites") << false << 1 << "TQFirstMenuController" << true;
        QTest::newRow("out: local") << false << 2 << "TQLocalHiresVC" << false;
        QTest::newRow("in: recent") << true << 0 << "TQRecentPlayVC" << false;
        QTest::newRow("in: favourites") << true << 1 << "TQCollectionVC" << false;
        QTest::newRow("in: local") << true << 2 << "TQLocalHiresVC" << false;
    }
    void navigation()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, row);
        QFETCH(QString, page);
        QFETCH(bool, alert);
        auto *menu = TQMainMenuView::shared();
        // Saving an empty map is what makes the manager treat the user as logged out here.
        TQUserManager::shared()->saveUserInfo(loggedIn ? QVariantMap{{"coraWaveId", "cw-window"}} : QVariantMap{});
        // Returns to the discover page and its first tab, because the previous data row may have
        // ended elsewhere.
        menu->findMusic();
        menu->changeFirst();
        QCOMPARE(mainPageName(), QString("TQFirstMenuController"));
        alerts.clear();
        menu->didSelectItem(0, row);
        // Compared without waiting: selecting a row changes the page, or raises and answers the
        // alert, before the call returns.
        QCOMPARE(mainPageName(), page);
        QCOMPARE(alerts, alert ? QStringList{"请登录"} : QStringList{});
        // The mark follows the click, not the page shown.
        QVERIFY(menu->fixedRow(row)->isSelected());
        QVERIFY(!menu->findMusicView()->isSelected());
        menu->findMusic();
        QVERIFY(!menu->fixedRow(row)->isSelected());
        QCOMPARE(mainPageName(), QString("TQFirstMenuController"));
        // Half of the rows log the user out, so the login is restored for later cases.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}});
    }

    // The bell shows the message centre; a song-list message opens that list's page over the
    // pages (a route of the window's), and the panel stays open until the bell hides it.
    void messageCentreFromTheBell()
    {
        auto *c = TQMainWindowController::shared();
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}});
        TQNotiVC *noti = c->notiVC();
        // The bell toggles the message centre. Unless it is hidden first, the click below would
        // close it.
        if (!noti->isHidden())
            c->showNotiView();
        auto *bell = c->window()->findChild<TQButton *>("rightBtn0");
        QVERIFY(bell);
        bell->click();
        QVERIFY(!noti->isHidden());
        TQNotiView *panel = noti->notiView();
        QTRY_COMPARE(panel->notiFrameArr().size(), 4);
        QCOMPARE(panel->notiFrameArr().at(1)->notiModel()->contentType, QString("musiclist"));
        const QString detail = "streaming/musiclist/get_detail";
        // Other cases may have asked for a list's details already, so only growth beyond this
        // count proves a new request.
        const int before = svc.requests(detail).size();
        panel->shouldSelectRow(panel->notiTableView(), 1);
        QVERIFY(std::dynamic_pointer_cast<TQSongMenuDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last()));
        QTRY_VERIFY(svc.requests(detail).size() > before);
        // The id is above 2147483647, the largest 32-bit integer, so it is read with toInteger()
        // and not toInt().
        QCOMPARE(svc.requests(detail).last().content().value("musiclistId").toInteger(), 6000000001);
        QVERIFY(!noti->isHidden());
        bell->click();
        QVERIFY(noti->isHidden());
        // The list's page still lies over the main pages and would cover them in the next case.
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }

    void songListRowOpensItsList()
    {
        auto *menu = TQMainMenuView::shared();
        menu->addSongMenuNames("歌单一", QVariant());
        QTRY_VERIFY(listNames().contains("歌单一"));
        // Taken before the blank row is added. A list at index 0 is then row 1 of section 1, so
        // passing the index unchanged would select the row above it.
        const int index = listNames().indexOf("歌单一");
        menu->addSongMenuName(); // blank row first: rows shift by one
        menu->didSelectItem(1, index + 1);
        QCOMPARE(mainPageName(), QString("TQMySongMenuVC"));
        QTRY_VERIFY(!svc.requests("streaming/play/findUserPlaylistDetail").isEmpty());
        menu->addSongMenuNames(QString(), QVariant());
        menu->findMusic();
    }

    // Logging out from the popover empties "我的歌单" at once, though the service refuses the
    // anonymous refetch; a click where a list stood asks for no list.
    void logoutEmptiesTheSongLists()
    {
        auto *menu = TQMainMenuView::shared();
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}, {"userName", "窗口"}});
        menu->loginSuccess();
        // Makes sure that at least one row exists to take the click position from. The case leaves
        // this list in place, and longListNameShowsItsStart needs it.
        menu->addSongMenuNames("离开前的歌单", QVariant());
        QTRY_VERIFY(listNames().contains("离开前的歌单"));
        QTRY_VERIFY(!menu->songListRows().isEmpty());
        QWidget *table = menu->findChild<QScrollArea *>("menuTable")->widget();
        // Remembered before logging out, since the row is gone by the time of the click.
        const QPoint where = menu->songListRows().first()->geometry().center();
        svc.setFault("streaming/play/findUserPlaylist", ServiceFault::code("401"));
        // Watches from before the logout to the end, so it catches both the anonymous refetch and
        // any request caused by the later click.
        cwtest::NetworkWatch net;

        // Moving the pointer onto the avatar is what opens the popover; no click is needed.
        QTest::mouseMove(menu->headerBtn(), menu->headerBtn()->rect().center());
        TQUserVC *popover = menu->userVC();
        QTRY_VERIFY(popover->view()->isVisible());
        QWidget *logout = popover->userInfoView()->viewAtRow(4);
        QTest::mouseClick(logout, Qt::LeftButton, {}, logout->rect().center());
        QCOMPARE(menu->nameLb()->stringValue(), QString("去登录"));
        // Deliberately not retried: the rows must already be gone when the click returns, without
        // help from the service.
        QVERIFY(menu->songListRows().isEmpty());
        QVERIFY(net.waitDelivered("streaming/play/findUserPlaylist"));
        // Checked again after the refused reply, which must not bring the old lists back.
        QVERIFY(menu->menuBottomNames().isEmpty());
        QVERIFY(menu->songListRows().isEmpty());
        // childAt() gives null where no child lies, and then the table itself is clicked.
        // Otherwise the point is converted to the child's coordinates, so both clicks land on the
        // same spot.
        QWidget *under = table->childAt(where);
        QTest::mouseClick(under ? under : table, Qt::LeftButton, {}, under ? under->mapFrom(table, where) : where);
        QCOMPARE(net.sent("streaming/play/findUserPlaylistDetail"), 0);

        svc.clearFault("streaming/play/findUserPlaylist");
        menu->findMusic();
        // Logs in again and waits for the list to return, so the next case finds a logged-in user
        // and the list it renames.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}, {"userName", "窗口"}});
        menu->loginSuccess();
        QTRY_VERIFY(listNames().contains("离开前的歌单"));
    }

    // A long name, renamed from the row's menu, shows from its start and is cut at its end.
    void longListNameShowsItsStart()
    {
        auto *menu = TQMainMenuView::shared();
        QTRY_VERIFY(listNames().contains("离开前的歌单"));
        TQLeftEditCell *row = nullptr;
        for (TQLeftEditCell *r : menu->songListRows())
            if (r->songMenuModel() && r->songMenuModel()->songMenuName == "离开前的歌单")
                row = r;
        QVERIFY(row);
        // The rename is followed by a refetch that may rebuild rows and models, so the row is
        // found again by its id and not by pointer.
        const QVariant id = row->songMenuModel()->playlistId;
        const QString name = "Abcdefghij and a song list name far too long for the sidebar";
        renameByPointer(row, name);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(listNames().contains(name));
        TQLeftEditCell *renamed = nullptr;
        // The search runs anew on each attempt, because the rows can change while waiting. It ends
        // at the first visible row with this id.
        QTRY_VERIFY([&] {
            for (TQLeftEditCell *r : menu->songListRows())
                if (r->songMenuModel() && r->songMenuModel()->playlistId == id && r->isVisible())
                    renamed = r;
            return renamed != nullptr;
        }());
        QVERIFY(!renamed->edit()->isVisible());
        QLabel *shown = renamed->menuName();
        QVERIFY(shown->isVisible());
        // 0x2026 is the ellipsis character. The start of the name and the ellipsis together prove
        // that the cut was made at the end.
        QVERIFY2(shown->text().startsWith("Abcdefghij") && shown->text().endsWith(QChar(0x2026)),
                 qPrintable(shown->text()));
        // The ellipsis alone does not prove that the shortened text fits, so its measured width is
        // compared with the room inside the label.
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->contentsRect().width());
        QVERIFY(renamed->rect().contains(shown->geometry()));
        // Removes the list, which began as the one that logoutEmptiesTheSongLists left behind.
        menu->deleteSongMenuName(renamed->songMenuModel());
        QTRY_VERIFY(!listNames().contains(name));
    }

    void membershipLabelFitsTheSidebar_data()
    {
        QTest::addColumn<QString>("membership"); // the service's membership: a catalogue object or none
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("badge");
        QTest::newRow("PLUS, with the badge") << "plusMembership"
                                              << "CorawavePLUS会员" << true;
        QTest::newRow("no grade name, no badge") << ""
                                                 << "开通会员" << false;
    }
    // The label reaches the sidebar's right edge, as the name above it does, with or without
    // the badge; its text shows whole, clear of that edge.
    void membershipLabelFitsTheSidebar()
    {
        QFETCH(QString, membership);
        QFETCH(QString, label);
        QFETCH(bool, badge);
        auto *menu = TQMainMenuView::shared();
        QJsonObject before;
        svc.withContext([&before, membership](ServiceContext &ctx) {
            QJsonObject &m = ctx.state.user("cw-window", ctx.catalogue).membership;
            // A copy of the service's membership, put back at the end so that later cases get the
            // usual reply.
            before = m;
            // With no catalogue name the reply has grade 0 and no grade name at all, rather than
            // an empty one.
            m = membership.isEmpty() ? QJsonObject{{"grade", 0}} : ctx.catalogue.object(membership);
        });
        // The sidebar listens for this notification and asks for the membership again, which
        // brings in the value set above.
        NSNotificationCenter::defaultCenter()->postNotificationName("LoginSuccess");
        TQBaseTextField *shown = menu->memberLb();
        QTRY_COMPARE(shown->stringValue(), label);
        QCOMPARE(!menu->plusImage()->isHidden(), badge);
        // The right end of the text is the label's left edge plus its inner margin plus the text's
        // width. In a sidebar 240 wide it may reach 232 at most: a label at 60 with a margin of 2
        // and a text of 100 ends at 162.
        const int textRight = shown->geometry().left() + shown->contentsRect().left()
                              + shown->fontMetrics().horizontalAdvance(shown->stringValue());
        QVERIFY2(textRight <= menu->width() - kEdgeClearance, qPrintable(QString::number(textRight)));
        // Compares the text as drawn with the full label, so a shortened one fails even if it
        // stays clear of the edge.
        QCOMPARE(shown->shownText(), label);
        QWidget *window = menu->window();
        // The last pixel column is width - 1, which is x = 239 for a sidebar 240 wide at the
        // window's left edge. All three edges are mapped to the window, because the widgets may
        // have different parents.
        const int sidebarRight = menu->mapTo(window, QPoint(menu->width() - 1, 0)).x();
        QCOMPARE(shown->mapTo(window, QPoint(shown->width() - 1, 0)).x(), sidebarRight);
        QCOMPARE(menu->nameLb()->mapTo(window, QPoint(menu->nameLb()->width() - 1, 0)).x(), sidebarRight);
        svc.withContext(
            [&before](ServiceContext &ctx) { ctx.state.user("cw-window", ctx.catalogue).membership = before; });
    }

    void logoutShowsTheLoggedOutLook()
    {
        auto *menu = TQMainMenuView::shared();
        auto *users = TQUserManager::shared();
        // A membership reply still on its way when the user logs out is not applied.
        svc.setFault("streaming/member/get_basic_info", ServiceFault::delay(300));
        cwtest::NetworkWatch net;
        menu->loginSuccess();
        QCOMPARE(net.sent("streaming/member/get_basic_info"), 1);
        NSNotificationCenter::defaultCenter()->postNotificationName("LogoutSuccess");
        // Confirms the premise of the case. Had the reply already come, the checks below would not
        // show that a late one is ignored.
        QCOMPARE(net.delivered("streaming/member/get_basic_info"), 0); // still on its way
        QTRY_COMPARE(menu->nameLb()->stringValue(), QString("去登录"));
        // The label and the stored membership are read only after the late reply has arrived,
        // since that is the moment at which it could wrongly be applied.
        QVERIFY(net.waitDelivered("streaming/member/get_basic_info"));
        svc.clearFault("streaming/member/get_basic_info");
        QCOMPARE(menu->memberLb()->stringValue(), QString(""));
        QVERIFY(menu->plusImage()->isHidden());
        QVERIFY(menu->userModel()->coraWaveId.isEmpty());
        QVERIFY(users->getUserInfo()->coraWaveId.isEmpty());
        const auto membership = users->getUserMembership();
        // Either no record or one without a grade name counts as logged out.
        QVERIFY(!membership || membership->gradeName.isEmpty());
        // Counted as sent: a device registration of an earlier test may still be on its way.
        QCOMPARE(net.sent("streaming/register_login_device"), 0);
    }

    // Both ways out store the same two records, as the settings file shows them.
    void logOutStoresTheEmptyRecords_data()
    {
        QTest::addColumn<bool>("fromPopover");
        QTest::newRow("user popover's row") << true;
        QTest::newRow("sidebar on LogoutSuccess") << false;
    }
    void logOutStoresTheEmptyRecords()
    {
        QFETCH(bool, fromPopover);
        auto *users = TQUserManager::shared();
        // Both records are filled with values that differ from the empty ones, so anything kept or
        // merged instead of replaced shows up in the file.
        users->saveUserInfo(QVariantMap{{"coraWaveId", "cw-out"}, {"userName", "leaving"}, {"id", 42}});
        users->saveUserMembership(QVariantMap{{"grade", 200},
                                              {"gradeName", "PLUS会员"},
                                              {"remainingDays", 9},
                                              {"isOverdue", false},
                                              {"isWarningRemainingDays", true}});
        if (fromPopover) {
            TQUserVC popover;
            // Asks for the view first, so that the controller has one when logout() runs, as it
            // would in an open popover.
            popover.view();
            popover.logout();
        } else {
            NSNotificationCenter::defaultCenter()->postNotificationName("LogoutSuccess");
        }
        // Waits for the logged-out name in the sidebar before opening the file, so that the logout
        // has been handled when the records are read.
        QTRY_COMPARE(TQMainMenuView::shared()->nameLb()->stringValue(), QString("去登录"));
        QFile file(NSUserDefaults::standardUserDefaults()->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        // Whole objects are compared, so a leftover key such as "coraWaveId" or "userName" fails
        // as surely as a wrong value.
        QCOMPARE(stored.value("user").toObject(), QJsonObject({{"emailverified", 0}, {"userId", 0}, {"valid", 0}}));
        // The flags are stored as the number 0, not as false; QJsonValue treats the two as
        // different.
        QCOMPARE(stored.value("Membership").toObject(),
                 QJsonObject({{"grade", 0}, {"isOverdue", 0}, {"isWarningRemainingDays", 0}, {"remainingDays", 0}}));
        QVERIFY(users->getUserInfo()->coraWaveId.isEmpty());
        QCOMPARE(users->getUserMembership()->grade, qint64(0));
        // Logs the usual user in again for the cases that follow.
        users->saveUserInfo(QVariantMap{{"coraWaveId", "cw-window"}});
    }

    // "查看专辑" of the player bar opens the album page, which asks for the album by its id as text.
    void albumPageAsksByTextId_data()
    {
        QTest::addColumn<qint64>("albumId");
        QTest::newRow("small") << qint64(42);
        QTest::newRow("past 2^31") << qint64(5000000001);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would become
        // 9007199254740992. The row before it, 5000000001, does not fit in 32 bits. Sent as text,
        // both arrive unchanged.
        QTest::newRow("past 2^53") << qint64(9007199254740993);
    }
    void albumPageAsksByTextId()
    {
        QFETCH(qint64, albumId);
        const int before = svc.requests("streaming/album/get_detail").size();
        // The returned pointer is held to the end of the case, so the page stays alive while its
        // request is awaited.
        const auto page = TQPageRoutes::shared().albumPage(albumId);
        QVERIFY(page);
        QTRY_COMPARE(svc.requests("streaming/album/get_detail").size(), before + 1);
        const QJsonValue sent = svc.requests("streaming/album/get_detail").last().content().value("albumId");
        // The type is checked first, because toString() on a JSON number gives an empty string and
        // the next comparison would hide the reason.
        QVERIFY2(sent.isString(), qPrintable(QJsonDocument(QJsonObject{{"albumId", sent}}).toJson()));
        QCOMPARE(sent.toString(), QString::number(albumId));
    }

    // What the user types in the search box reaches the log only when trace lines are asked for.
    void searchTextStaysOutOfTheLog_data()
    {
        QTest::addColumn<bool>("traceOn");
        QTest::newRow("by default") << false;
        QTest::newRow("trace lines asked for") << true;
    }
    void searchTextStaysOutOfTheLog()
    {
        QFETCH(bool, traceOn);
        // Capturing has to start before the text is entered, since the line being looked for is
        // written while the change is handled.
        cwtest::TraceCapture log(traceOn);
        TQMainTopView *top = TQMainWindowController::shared()->navVC()->topView();
        QVERIFY(top);
        const int asked = svc.requests("streaming/es/suggest").size();
        top->controlTextDidChange(QStringLiteral("私人检索词"));
        // The request shows that the text was really used. Without it, a count of 0 could just
        // mean that nothing had happened.
        QTRY_COMPARE(svc.requests("streaming/es/suggest").size(), asked + 1);
        QCOMPARE(log.count(QStringLiteral("私人检索词")), traceOn ? 1 : 0);
        // The change of text may have opened the search popover, so it is closed before the next
        // data row.
        TQPopoverManager::shared()->hidePopover();
    }
};

// The include after this line is needed because a class with Q_OBJECT is declared in a .cpp file:
// its generated code has to be compiled together with it.
CW_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
