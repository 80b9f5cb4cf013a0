// Two screens, one narrower than the large window needs: the title bar's enlarge button grows
// the window only on a screen wide enough for it, whichever of the two is the primary one; the
// now-playing page's full screen fills the screen the window is on.
#include "Painted.h"
#include "TestHome.h"

#include "ScreenWindow.h"

#include "player/nowplaying/TQSingleDetailView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace cwtest;

class WindowScreensTest : public QObject
{
    Q_OBJECT
    LocalService svc;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // One screen narrower than the large window, one wide enough for it.
        QVERIFY((QGuiApplication::screens().at(0)->geometry().width() < 1920)
                != (QGuiApplication::screens().at(1)->geometry().width() < 1920));
        QVERIFY(showWindowAgainst(svc));
    }

    void enlargeFollowsTheWindowsScreen_data()
    {
        QTest::addColumn<int>("screen");
        // The offscreen platform adds its screens in the order of their names: the first is the
        // primary one.
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            QTest::addRow("%s%s", qPrintable(screens.at(i)->name()),
                          screens.at(i) == QGuiApplication::primaryScreen() ? " (primary)" : "")
                << i;
    }
    void enlargeFollowsTheWindowsScreen()
    {
        QFETCH(int, screen);
        QScreen *target = QGuiApplication::screens().at(screen);
        NSWindow *w = TQMainWindowController::shared()->window();
        TQButton *enlarge = enlargeButton();
        QVERIFY(enlarge);
        QVERIFY(normalWidth());
        w->move(target->geometry().topLeft() + QPoint(20, 30));
        QTRY_COMPARE(w->screen(), target);
        // The button as the pointer finds it in the window.
        const QPoint at = enlarge->mapTo(w, enlarge->rect().center());
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        if (target->geometry().width() >= 1920) {
            QTRY_COMPARE(w->size(), QSize(1800, 1000));
            QVERIFY(target->availableGeometry().contains(w->frameGeometry()));
        } else {
            // A resize asked for by the press would be in by the window's next paint.
            QVERIFY(cwtest::waitPainted(w));
            QCOMPARE(w->size(), QSize(1192, 720));
        }
        QCOMPARE(w->screen(), target);
    }

    void nowPlayingFullScreenFillsTheWindowsScreen_data() { enlargeFollowsTheWindowsScreen_data(); }
    void nowPlayingFullScreenFillsTheWindowsScreen()
    {
        QFETCH(int, screen);
        QScreen *target = QGuiApplication::screens().at(screen);
        NSWindow *w = TQMainWindowController::shared()->window();
        w->move(target->geometry().topLeft() + QPoint(20, 30));
        QTRY_COMPARE(w->screen(), target);
        QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(w, nullptr);
        QVERIFY(v);
        QTRY_VERIFY(!v->isSliding());
        v->windowButtons().at(1)->click();
        QVERIFY(v->isLarge());
        QTRY_VERIFY(w->isFullScreen());
        QTRY_COMPARE(w->size(), target->geometry().size());
        QCOMPARE(w->screen(), target);
        // Back out, and the page goes.
        v->windowButtons().at(1)->click();
        QTRY_VERIFY(!w->isFullScreen());
        v->windowButtons().at(0)->click();
        QTRY_VERIFY(!v);
    }
};

CW_TEST_MAIN(WindowScreensTest)
#include "tst_windowscreens.moc"
