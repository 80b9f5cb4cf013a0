// The window on a 1920 × 1080 screen: grown by the title bar's enlarge button, it stays on the
// screen wherever it stood.
#include "TestHome.h"

#include "ScreenWindow.h"

#include <QGuiApplication>
#include <QScreen>

using namespace cwtest;

class WindowScreenTest : public QObject
{
    Q_OBJECT
    LocalService svc;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
        QVERIFY(showWindowAgainst(svc));
    }

    void enlargedWindowStaysOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("moves");
        QTest::newRow("right half") << QPoint(600, 40) << true;
        QTest::newRow("low on the screen") << QPoint(60, 300) << true;
        QTest::newRow("bottom right corner") << QPoint(700, 340) << true;
        QTest::newRow("room enough") << QPoint(20, 30) << false;
    }
    void enlargedWindowStaysOnTheScreen()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, moves);
        NSWindow *w = TQMainWindowController::shared()->window();
        TQButton *enlarge = enlargeButton();
        QVERIFY(enlarge);
        QVERIFY(normalWidth());
        w->move(at);
        QTRY_COMPARE(w->frameGeometry().topLeft(), at);
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QTRY_COMPARE(w->size(), QSize(1800, 1000));
        const QRect screen = w->screen()->availableGeometry();
        QTRY_VERIFY2(screen.contains(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->frameGeometry().x()).arg(w->frameGeometry().y())
                                    .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
        if (!moves)
            QCOMPARE(w->frameGeometry().topLeft(), at);
        // Back to the small size it stays where it was put.
        const QPoint enlargedAt = w->frameGeometry().topLeft();
        QTest::mouseClick(enlarge, Qt::LeftButton);
        QTRY_COMPARE(w->width(), 1192);
        QCOMPARE(w->frameGeometry().topLeft(), enlargedAt);
    }
};

CW_TEST_MAIN(WindowScreenTest)
#include "tst_windowscreen.moc"
