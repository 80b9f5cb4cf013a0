/*
 * Exercises the text toasts and loading spinners that TQTool lays over the shared content area as
 * TQProgressHUD panels. A spinner is known by the token it was shown with, and hiding by that
 * token ends it alone, while hiding without one clears spinners and toasts together. A panel drops
 * out of HUDsForView() as soon as it is hidden but remains a child of the content area until it is
 * deleted, so the tests use the first to see what is showing and findChildren() to see what still
 * exists. Because the content area outlives each test, cleanup() hides everything and waits for
 * the deletions.
 */
#include "TestHome.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTool.h"
#include "platform/TQProgressHUD.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QThread>
#include <QTimer>

namespace {
QWidget *content()
{
    return TQMainViewController::shared()->view();
}
// Spinners and toasts together; toasts() picks out the latter by their custom view mode.
int panels()
{
    return int(TQProgressHUD::HUDsForView(content()).size());
}
QList<TQProgressHUD *> toasts()
{
    QList<TQProgressHUD *> out;
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(content())) {
        if (h->mode() == TQProgressHUD::CustomView)
            out.append(h);
    }
    return out;
}
} // namespace

class ToastsAndSpinnerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The sizes and positions expected below follow from this, so a test that changes it sets
        // it back.
        content()->resize(1192, 720);
        content()->show();
        QVERIFY(QTest::qWaitForWindowExposed(content()));
    }

    void cleanup()
    {
        TQTool::hidePregressHUD();
        // Hidden panels are deleted a little later; without the wait they would be counted by the
        // next test.
        QTRY_COMPARE(content()->findChildren<TQProgressHUD *>().size(), 0);
    }

    void contentAreaIsDark()
    {
        QCOMPARE(TQMainViewController::shared(), TQMainViewController::shared());
        QCOMPARE(content()->palette().color(QPalette::Window), QColor(40, 40, 40));
    }

    // A toast is as wide as its text, up to the content area, and sits below the centre.
    void toastIsAsWideAsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // else cut at its end, as wide as the area allows
        QTest::newRow("short") << "已清除缓存" << true;
        // Ten characters at 14 pixels come to about 140, past 120. The next row has 12 times 12,
        // or 144 characters, about 2016 pixels against an area 1192 wide.
        QTest::newRow("wider than 120") << "专辑暂无可播放的歌曲" << true;
        QTest::newRow("wider than the area") << QString("这是一条非常长的提示文字").repeated(12) << false;
    }
    void toastIsAsWideAsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        TQTool::showTextOnlyProgressHUD(text);
        const auto list = toasts();
        QCOMPARE(list.size(), 1);
        TQProgressHUD *hud = list.first();
        auto *label = qobject_cast<TQBaseTextField *>(hud->customView());
        QVERIFY(label);
        QCOMPARE(label->stringValue(), text);
        QCOMPARE(label->height(), 20);
        QCOMPARE(label->font().pixelSize(), 14);
        QCOMPARE(hud->margin(), 10);
        // Compared with contentsRect() rather than the label's width, since margins inside the
        // label would take room from the text.
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (whole)
            QVERIFY2(label->contentsRect().width() >= needed, qPrintable(QString::number(label->width())));
        else
            QVERIFY(hud->bezelRect().width() >= content()->width() - 2);
        QVERIFY(content()->rect().contains(hud->bezelRect()));
        const QPointF bezelCentre = QRectF(hud->bezelRect()).center();
        // The bezel's centre lies 150 below the middle: 720 / 2 + 150 = 510. One pixel is allowed
        // for rounding.
        QVERIFY(qAbs(bezelCentre.y() - (content()->height() / 2.0 + 150)) <= 1);
        QVERIFY(qAbs(bezelCentre.x() - content()->width() / 2.0) <= 1);
        // Never modal: the page below keeps its clicks.
        QVERIFY(hud->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // A new toast takes the place of the one on screen; the last goes away three seconds after
    // it came, not after the first one came.
    void newToastReplacesTheShownOne()
    {
        QElapsedTimer clock;
        clock.start();
        TQTool::showTextOnlyProgressHUD("已清除缓存");
        QTRY_COMPARE(toasts().size(), 1);
        // The second comes once the first has faded in.
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(toasts().first()->graphicsEffect());
        QVERIFY(fade);
        QTRY_COMPARE(fade->opacity(), 1.0);
        // Read before the second toast is shown, so it can only be early, and the check at the end
        // stays a true lower bound.
        const qint64 secondAt = clock.elapsed();
        TQTool::showTextOnlyProgressHUD("第二条");
        const auto list = toasts();
        // The first toast leaves the list within the call, while its object may live on until the
        // wait below is over.
        QCOMPARE(list.size(), 1);
        QCOMPARE(qobject_cast<TQBaseTextField *>(list.first()->customView())->stringValue(), QString("第二条"));
        QTRY_COMPARE(content()->findChildren<TQProgressHUD *>().size(), 1);
        // Its own three seconds run from its coming: the first one's went with it.
        int running = 0;
        // Each match adds 1, so the sum counts the running one-shot timers of toast length.
        // Exactly one means the new toast has its own countdown and no second one.
        for (const QTimer *t : list.first()->findChildren<QTimer *>())
            running += t->isActive() && t->isSingleShot() && t->interval() == TQTool::kToastMs;
        QCOMPARE(running, 1);
        // Twice the toast time leaves room for the fade-out that follows the countdown.
        QTRY_COMPARE_WITH_TIMEOUT(content()->findChildren<TQProgressHUD *>().size(), 0, 2 * TQTool::kToastMs);
        // (It fades out after its three seconds, longer than a coarse timer may come early.)
        QVERIFY(clock.elapsed() >= secondAt + TQTool::kToastMs);
    }

    void toastOverAnyView()
    {
        QWidget other;
        other.resize(300, 400);
        TQTool::showTextOnlyProgressHUD("hi", &other);
        QCOMPARE(TQProgressHUD::HUDsForView(&other).size(), 1);
        QCOMPARE(panels(), 0);
    }

    void hideAllTakesSpinnerAndToastDownAtOnce()
    {
        TQTool::showProgressHUD();
        TQTool::showTextOnlyProgressHUD("提示");
        QCOMPARE(panels(), 2);
        // Both kinds must leave the list within this call. Their objects then go within a second,
        // well before the toast's own time would have run out.
        TQTool::hidePregressHUD();
        QCOMPARE(panels(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(content()->findChildren<TQProgressHUD *>().size(), 0, 1000);
    }

    void spinnerSitsAboveEverythingElse()
    {
        TQTool::showProgressHUD();
        auto *page = new QWidget(content());
        page->show();
        // The last child is the topmost in the stacking order. The new page starts there, and the
        // spinner has to raise itself over it again, which may take a turn of the event loop.
        QTRY_COMPARE(content()->children().last(),
                     static_cast<QObject *>(TQProgressHUD::HUDsForView(content()).first()));
        // Its parent is the shared content area, so otherwise the page would stay there for the
        // tests that follow.
        delete page;
    }

    // A request ending takes down its own spinner only: not another request's, not a toast.
    void eachRequestHidesOnlyItsOwnSpinner()
    {
        const quint64 a = TQTool::showProgressHUD();
        const quint64 b = TQTool::showProgressHUD();
        QVERIFY(a != b);
        TQTool::showTextOnlyProgressHUD("收藏成功");
        QCOMPARE(TQTool::visibleSpinnerCount(), 2);

        TQTool::hidePregressHUD(b);
        QCOMPARE(TQTool::visibleSpinnerCount(), 1);
        // Ending a request must leave the toast standing, here and after the last spinner has
        // gone.
        QCOMPARE(toasts().size(), 1);
        TQTool::hidePregressHUD(b); // twice is harmless
        QCOMPARE(TQTool::visibleSpinnerCount(), 1);

        TQTool::hidePregressHUD(a);
        QCOMPARE(TQTool::visibleSpinnerCount(), 0);
        QCOMPARE(toasts().size(), 1);
    }

    void spinnerFromAWorkerThreadIsShownOnTheMainThread()
    {
        quint64 token = 0;
        QThread *worker = QThread::create([&token] { token = TQTool::showProgressHUD(); });
        worker->start();
        // The main thread is blocked here and runs no events, so showProgressHUD() has to hand out
        // its token without waiting for the panel. Once wait() has returned, the token can be read
        // without a race.
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(token != 0);
        // The panel appears when the main thread's event loop runs again, hence the polling; the
        // same goes for hiding below.
        QTRY_COMPARE(TQTool::visibleSpinnerCount(), 1);
        QThread *hider = QThread::create([token] { TQTool::hidePregressHUD(token); });
        hider->start();
        QVERIFY(hider->wait(5000));
        delete hider;
        QTRY_COMPARE(TQTool::visibleSpinnerCount(), 0);
    }

    void panelFollowsTheContentAreaSize()
    {
        TQTool::showProgressHUD();
        content()->resize(1800, 900);
        TQProgressHUD *hud = TQProgressHUD::HUDsForView(content()).first();
        QTRY_COMPARE(hud->geometry().center(), content()->rect().center());
        // The spinner's panel is no larger than its bezel, so following the content area means
        // moving, not stretching.
        QCOMPARE(hud->geometry(), hud->bezelRect());
        content()->resize(1192, 720);
    }
};

CW_TEST_MAIN(ToastsAndSpinnerTest)
#include "tst_toastsandspinner.moc"
