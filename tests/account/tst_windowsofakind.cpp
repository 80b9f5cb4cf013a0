// One window of a kind in the running main window: the member window and the login type window,
// whichever control opens them, stay the same window while open and come to the front again.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQLoginTypeWC.h"
#include "controls/TQButton.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTableView.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQAlertPresenter.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"
#include "window/TQUserAvatar.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {
enum Entry { PopoverRow, PlayerMenu, SidebarAvatar, TooManyDevices };
}
Q_DECLARE_METATYPE(QList<Entry>)

class TestWindowsOfAKind : public QObject
{
    Q_OBJECT
    LocalService service;
    std::unique_ptr<cwtest::NetworkWatch> net; // every request the tests and the launch send
    QStringList alerts;

    static QWidget *mainWindow() { return TQMainWindowController::shared()->window(); }

    // The member windows on screen, found by their title.
    static QList<QWidget *> memberWindows()
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("会员"))
                out << w;
        return out;
    }
    static QWidget *loginWindow()
    {
        TQLoginTypeWC *wc = TQMainMenuView::shared()->loginWC();
        return wc && wc->isWindowLoaded() && wc->window()->isVisible() ? wc->window() : nullptr;
    }

    // The pointer onto the avatar opens the popover; its member row is clicked.
    void clickPopoverRow()
    {
        TQUserAvatar *avatar = TQMainMenuView::shared()->headerBtn();
        QTest::mouseMove(mainWindow(), QPoint(mainWindow()->width() / 2, mainWindow()->height() / 2));
        QTest::mouseMove(avatar, avatar->rect().center());
        NSPopoverPtr popover;
        QTRY_VERIFY((popover = TQPopoverManager::shared()->popover()) && popover->frameView()
                    && popover->frameView()->isVisible());
        auto *table = popover->frameView()->findChild<TQTableView *>(QStringLiteral("userInfoView"));
        QVERIFY(table);
        QWidget *row = table->viewAtRow(1);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        // The pointer moves on, so the avatar opens the popover again only when it comes back.
        QTest::mouseMove(mainWindow(), QPoint(mainWindow()->width() / 2, mainWindow()->height() / 2));
    }
    static void clickPlayerMenu()
    {
        TQPlayerVC *player = TQPlayerVC::shared();
        QTest::mouseClick(player->view()->infoBtn(), Qt::LeftButton);
        QMenu *menu = player->popupMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction *upgrade = menu->actions().value(0);
        QVERIFY(upgrade && upgrade->text() == QStringLiteral("升级会员"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(upgrade).center());
    }
    void enter(Entry e)
    {
        switch (e) {
        case PopoverRow:
            clickPopoverRow();
            break;
        case PlayerMenu:
            clickPlayerMenu();
            break;
        case SidebarAvatar: {
            TQUserAvatar *avatar = TQMainMenuView::shared()->headerBtn();
            QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
            break;
        }
        case TooManyDevices:
            NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("DeviceFullLogin"));
            break;
        }
    }
    // Every request out has been answered and its answer handled: the pages the log-in and the
    // launch refresh are done with before a row opens windows over them.
    static void closeAll()
    {
        TQPopoverManager::shared()->hidePopover();
        for (QWidget *w : memberWindows())
            w->close();
        if (QWidget *w = loginWindow())
            w->close();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(webtest::startService(service));
        // From before the launch, so its replies are waited for too.
        net = std::make_unique<cwtest::NetworkWatch>();
        TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
            alerts << a->messageText();
            a->buttons().first()->click();
        });
        TQUserManager::shared()->saveUserInfo(QVariantMap{});
        mainWindow()->resize(1400, 900);
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // What the launch builds after its first frame (the discover page's other tabs, the
        // messages view) is built now, not in the middle of a row.
        TQFirstMenuController::shared()->views();
        TQMainWindowController::shared()->notiVC();
        QVERIFY(net->waitAllDelivered());
    }
    void cleanup() { closeAll(); }

    void openEntriesShareOneWindow_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("member"); // else the login type window
        QTest::newRow("popover row twice") << QList<Entry>{PopoverRow, PopoverRow} << true;
        QTest::newRow("popover row, then player menu") << QList<Entry>{PopoverRow, PlayerMenu} << true;
        QTest::newRow("player menu, then popover row") << QList<Entry>{PlayerMenu, PopoverRow} << true;
        QTest::newRow("sidebar login twice") << QList<Entry>{SidebarAvatar, SidebarAvatar} << false;
        QTest::newRow("sidebar login, then too many devices") << QList<Entry>{SidebarAvatar, TooManyDevices} << false;
    }
    void openEntriesShareOneWindow()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, member);
        if (member) {
            TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-0005555"}, {"userName", "用户5555"}});
            NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccess"));
        } else {
            NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LogoutSuccess"));
        }
        QVERIFY(net->waitAllDelivered());
        const auto shown = [member]() -> QWidget * {
            if (!member)
                return loginWindow();
            const QList<QWidget *> open = memberWindows();
            return open.size() == 1 ? open.first() : nullptr;
        };

        enter(entries.first());
        QTRY_VERIFY(shown());
        const QPointer<QWidget> first = shown();
        for (qsizetype i = 1; i < entries.size(); ++i) {
            mainWindow()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), mainWindow());
            enter(entries.at(i));
            QVERIFY2(first, "the open window was replaced");
            QTRY_COMPARE(QApplication::activeWindow(), first.data());
            QCOMPARE(shown(), first.data()); // and no second one beside it
        }
        QVERIFY2(alerts.isEmpty(), qPrintable(alerts.join('|')));
    }
};

CW_WEB_TEST_MAIN(TestWindowsOfAKind)
#include "tst_windowsofakind.moc"
