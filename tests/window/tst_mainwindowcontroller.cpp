#include "TestHome.h"

#include "foundation/TQMainViewController.h"
#include "window/TQMainWindowController.h"

class MainWindowControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void oneControllerOneWindow()
    {
        TQMainWindowController *c = TQMainWindowController::shared();
        QCOMPARE(TQMainWindowController::shared(), c);
        QVERIFY(!c->isWindowLoaded());
        NSWindow *w = c->window();
        QVERIFY(w);
        QCOMPARE(c->window(), w);
    }

    void shellIsTheContentArea()
    {
        NSWindow *w = TQMainWindowController::shared()->window();
        QCOMPARE(w->title(), QString("Music"));
        QCOMPARE(w->size(), QSize(TQMainWindowController::kWidth, TQMainWindowController::kHeight));
        QCOMPARE(w->size(), QSize(1192, 720));
        // The content area now lies inside the window's own content view, beside the other areas.
        QCOMPARE(TQMainViewController::shared()->view()->window(), w);
        QVERIFY(w->titlebarAppearsTransparent());
        QVERIFY(w->isFullSizeContentView());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The content area runs under the transparent title bar and fills the window.
        QTRY_COMPARE(w->contentView()->geometry(), w->rect());
        QCOMPARE(w->contentView()->palette().color(QPalette::Window), QColor(40, 40, 40));
    }
};

CW_TEST_MAIN(MainWindowControllerTest)
#include "tst_mainwindowcontroller.moc"
