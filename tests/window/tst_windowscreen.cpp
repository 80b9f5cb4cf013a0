// The window on a 1920 × 1080 screen: grown by the title bar's enlarge button, it stays on the
// screen wherever it stood, and shrunk again it returns to where it stood. The user popover
// opens below the avatar, inside the window where it has room, on the screen always; the
// popovers of buttons open on the side their edge names.
#include "TestHome.h"

#include "ScreenWindow.h"
#include "WindowPointer.h"
#include "controls/TQOptionalView.h"
#include "foundation/NSPopover.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "songlists/TQSongMenuController.h"
#include "songlists/TQSongMenuTopView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"
#include "window/TQUserAvatar.h"

#include <QGuiApplication>
#include <QScreen>

using namespace cwtest;

// Where a popover came out, beside what it was placed against, for a failing check's message.
static QString placed(const QRect &shown, const char *against, const QRect &other)
{
    // Each arg() call fills the lowest-numbered marker still left, so the calls must keep this
    // order: the popover's four numbers, the name, then the other rectangle's four. A marker such
    // as %6 inside the name would be filled too.
    return QStringLiteral("popover %1,%2 %3x%4, %5 %6,%7 %8x%9")
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(QLatin1String(against))
        .arg(other.x())
        .arg(other.y())
        .arg(other.width())
        .arg(other.height());
}

// The window, the managers and the menu views are shared singletons, so what one row leaves behind
// is still there for the next. That is why the test functions call normalWidth() and place the
// window before they check anything.
class WindowScreenTest : public QObject
{
    Q_OBJECT
    LocalService svc;

private slots:
    void initTestCase()
    {
        // The positions in the tables below are worked out for this screen size. When
        // initTestCase() fails, Qt Test runs none of the test functions, so a wrong screen shows
        // up here and not as odd positions later.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
        QVERIFY(showWindowAgainst(svc));
    }

    void enlargedWindowStaysOnTheScreenAndComesBack_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("moves");
        // Each start leaves the small 1192 × 720 window fully on the screen; the large 1800 × 1000
        // one may not fit there. From (600, 40) it would reach x 2400, past 1920; from (60, 300)
        // it would reach y 1300, past 1080; from (700, 340) it would pass both. From (20, 30) it
        // ends at 1820 and 1030, so it has no need to move.
        QTest::newRow("right half") << QPoint(600, 40) << true;
        QTest::newRow("low on the screen") << QPoint(60, 300) << true;
        QTest::newRow("bottom right corner") << QPoint(700, 340) << true;
        QTest::newRow("room enough") << QPoint(20, 30) << false;
    }
    void enlargedWindowStaysOnTheScreenAndComesBack()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, moves);
        NSWindow *w = TQMainWindowController::shared()->window();
        TQButton *enlarge = enlargeButton();
        QVERIFY(enlarge);
        QVERIFY(normalWidth());
        w->move(at);
        // The window has to be in place before the click, since this is the position it must come
        // back to.
        QTRY_COMPARE(w->frameGeometry().topLeft(), at);
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QTRY_COMPARE(w->size(), QSize(1800, 1000));
        const QRect screen = w->screen()->availableGeometry();
        // The size can be right before the position is, so the frame is polled separately. On
        // failure the message gives the frame's place and size.
        QTRY_VERIFY2(screen.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                         .arg(w->frameGeometry().x())
                                                                         .arg(w->frameGeometry().y())
                                                                         .arg(w->frameGeometry().width())
                                                                         .arg(w->frameGeometry().height())));
        // Where the window has to move, only staying on the screen is required, not an exact
        // place; where it fits, it must not move at all.
        if (!moves)
            QCOMPARE(w->frameGeometry().topLeft(), at);
        // Back to the small size it returns to the frame it had before, place included.
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QTRY_COMPARE(w->size(), QSize(1192, 720));
        QTRY_COMPARE(w->frameGeometry().topLeft(), at);
    }

    void userPopoverBelowTheAvatar_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("insideWindow");
        QTest::newRow("room on the screen left of the window") << QPoint(300, 100) << true;
        QTest::newRow("window on the screen's left edge") << QPoint(0, 100) << true;
        // Here 40 pixels of the window lie off the screen. The popover must still be wholly on the
        // screen, but lying inside the window is not asked of it.
        QTest::newRow("window partly past the screen's left edge") << QPoint(-40, 100) << false;
    }
    void userPopoverBelowTheAvatar()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, insideWindow);
        // A popover left open by a row that failed before its close() could otherwise satisfy the
        // wait for a shown one below.
        TQPopoverManager::shared()->hidePopover();
        // The user is stored before the notification goes out, so the data is already there when
        // the login is announced.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-0005555"}, {"userName", "用户5555"}});
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccess"));
        NSWindow *w = TQMainWindowController::shared()->window();
        QVERIFY(normalWidth());
        w->move(at);
        QTRY_COMPARE(w->frameGeometry().topLeft(), at);
        TQUserAvatar *avatar = TQMainMenuView::shared()->headerBtn();
        // The popover opens on hover, without a click. Starting from the middle of the window
        // makes the next move a real entry into the avatar, even if the pointer was resting on it.
        QTest::mouseMove(w, QPoint(w->width() / 2, w->height() / 2));
        QTest::mouseMove(avatar, avatar->rect().center());
        NSPopoverPtr popover;
        // The manager is asked again on each poll, so a popover created late is still found, and
        // isShown() is called only once there is one.
        QTRY_VERIFY((popover = TQPopoverManager::shared()->popover()) && popover->isShown());
        const QRect shown = popover->frameView()->frameGeometry();
        // Mapped to global coordinates, so that it can be compared with the popover's frame on the
        // screen.
        const QRect below(avatar->mapToGlobal(QPoint(0, 0)), avatar->size());
        const QString where = placed(shown, "window", w->frameGeometry());
        // QRect::bottom() is the last row inside the rectangle, so + 1 means touching without
        // overlap: an avatar ending on row 129 needs a popover starting on row 130.
        QVERIFY2(shown.top() == below.bottom() + 1, qPrintable(where));
        // The popover need not be centred on the avatar; it only has to span the avatar's middle
        // column, which leaves it free to shift sideways near an edge.
        QVERIFY2(shown.left() <= below.center().x() && shown.right() >= below.center().x(), qPrintable(where));
        QVERIFY2(w->screen()->availableGeometry().contains(shown), qPrintable(where));
        if (insideWindow)
            QVERIFY2(w->frameGeometry().contains(shown), qPrintable(where));
        popover->close();
        // The offscreen platform follows a popup's hide with an enter at where the pointer was
        // then (on the avatar): taken before the pointer leaves, or it would count as a new hover.
        QCoreApplication::processEvents();
        QTest::mouseMove(w, QPoint(w->width() / 2, w->height() / 2));
    }

    void buttonPopoverOnItsSide_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("above");
        QTest::newRow("volume, above the player bar's button") << "volume" << true;
        QTest::newRow("song lists' categories, below their button") << "categories" << false;
    }
    // Clicked where it is drawn, with room on the screen on both sides of the button.
    void buttonPopoverOnItsSide()
    {
        QFETCH(QString, button);
        QFETCH(bool, above);
        TQPopoverManager::shared()->hidePopover();
        NSWindow *w = TQMainWindowController::shared()->window();
        QVERIFY(normalWidth());
        // The 1192 × 720 window then covers y 150 to 869, leaving 150 rows of the screen above it
        // and 210 below.
        const QPoint at(200, 150);
        w->move(at);
        QTRY_COMPARE(w->frameGeometry().topLeft(), at);
        QVERIFY(showMainWindow());
        QWidget *anchor = nullptr;
        // Any name other than "volume" takes the categories path.
        if (button == QLatin1String("volume")) {
            anchor = TQPlayerVC::shared()->view()->volumBtn();
        } else {
            auto *discover = TQFirstMenuController::shared().get();
            // The steps depend on each other: the option buttons can be clicked only once their
            // view is visible, and the categories button is taken only after the second option has
            // brought the song lists to the front.
            TQMainMenuView::shared()->findMusic();
            QTRY_VERIFY(discover->optionView()->isVisible());
            pointerClick(discover->optionView()->optionButtons().at(1));
            QTRY_COMPARE(discover->frontView(), discover->songController()->view());
            anchor = discover->songController()->topView()->tagBtn();
        }
        QTRY_VERIFY(anchor->isVisible());
        pointerClick(anchor);
        NSPopoverPtr popover;
        QTRY_VERIFY((popover = TQPopoverManager::shared()->popover()) && popover->isShown());
        const QRect shown = popover->frameView()->frameGeometry();
        const QRect b(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QString where = placed(shown, "button", b);
        // Above, the popover's last row is the one just over the button's top; below, its first
        // row is the one just under the button's bottom. Either way they touch without sharing a
        // row.
        if (above)
            QVERIFY2(shown.bottom() == b.top() - 1, qPrintable(where));
        else
            QVERIFY2(shown.top() == b.bottom() + 1, qPrintable(where));
        QVERIFY2(w->frameGeometry().contains(shown), qPrintable(where));
        popover->close();
    }
};

CW_TEST_MAIN(WindowScreenTest)
#include "tst_windowscreen.moc"
