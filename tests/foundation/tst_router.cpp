// The page router: one main page in the content area, overlays stacked over it.
#include "TestHome.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainBaseController.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQViewController.h"
#include "platform/NSNotificationCenter.h"

#include <QLabel>

// Each test starts from a fresh main page put in by init() and checks two sides of the router: its
// lists, through mainVcs() and upVcs(), and the real placement of views, through parentWidget().
// Router and content area are shared by the whole run, so whatever a test leaves behind stays
// until the next init() replaces the main page.
class TestRouter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void popWithoutOverlay();
    void pushPushPop();
    void samePageTwice();
    void replaceWithOverlaysOpen();
    void replaceWithSameMainPage();
    void overlayAfterMainChange();
    void pageLifetime();

private:
    TQInterfaceSkipManager *router() { return TQInterfaceSkipManager::shared(); }
    QWidget *content() { return TQMainViewController::shared()->view(); }
    // TableViewMove notifications since init() last zeroed it; the block registered in
    // initTestCase() counts them.
    int tableViewMoves = 0;
    QObject observer;
};

void TestRouter::initTestCase()
{
    // pushPushPop() probes the point (700, 400), which has to lie inside this size, so a test that
    // resizes the content area must put it back.
    content()->resize(800, 500);
    content()->show();
    QVERIFY(QTest::qWaitForWindowExposed(content()));
    NSNotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("TableViewMove"),
                                                       [this](const NSNotification &n) {
                                                           // A failing QVERIFY returns from this lambda alone,
                                                           // so a notification carrying an object or user info
                                                           // fails the test and also goes uncounted.
                                                           QVERIFY(!n.object);
                                                           QVERIFY(n.userInfo.isEmpty());
                                                           ++tableViewMoves;
                                                       });
}

void TestRouter::init()
{
    // Replacing the main page posts TableViewMove itself, so the counter is zeroed after this
    // call, not before it.
    router()->insertAboverMainVC(std::make_shared<TQMainBaseController>());
    tableViewMoves = 0;
}

void TestRouter::popWithoutOverlay()
{
    // On an empty list value(0) gives a null pointer where first() would assert; the size check
    // below then fails before mainPage is dereferenced.
    const auto mainPage = router()->mainVcs().value(0);
    router()->removeAboverVC();
    router()->removeAllAboverVC();
    QVERIFY(router()->upVcs().isEmpty());
    QCOMPARE(router()->mainVcs().size(), 1);
    QCOMPARE(router()->mainVcs().first(), mainPage);
    QCOMPARE(mainPage->view()->parentWidget(), content());
}

void TestRouter::pushPushPop()
{
    auto main = router()->mainVcs().first();
    auto a = std::make_shared<TQViewController>();
    auto b = std::make_shared<TQViewController>();
    // A child of A's view, there to show that the page's contents survive being covered by B and
    // uncovered again.
    auto *label = new QLabel(QStringLiteral("kept"), a->view());
    router()->insertAboverVC(a);
    router()->insertAboverVC(b);
    // An overlay is parented to the main page's view, not to the content area, and fills it.
    QCOMPARE(b->view()->parentWidget(), main->view());
    QCOMPARE(b->view()->geometry(), main->view()->rect());
    QVERIFY(b->view()->isVisible());

    router()->removeAboverVC();
    QVERIFY(!b->view()->parentWidget());
    QVERIFY(!b->view()->isVisible());
    QCOMPARE(router()->upVcs(), QList<NSViewControllerPtr>{a});
    // A is on top again, as it was left.
    QCOMPARE(a->view()->parentWidget(), main->view());
    QVERIFY(a->view()->isVisible());
    // childAt() returns the deepest visible child at the point. The label sits at the top left, so
    // at (700, 400) A's own view has to answer.
    QCOMPARE(main->view()->childAt(700, 400), a->view());
    QCOMPARE(label->text(), QStringLiteral("kept"));
    QVERIFY(label->isVisible());
}

void TestRouter::samePageTwice()
{
    auto a = std::make_shared<TQViewController>();
    auto b = std::make_shared<TQViewController>();
    router()->insertAboverVC(b);
    router()->insertAboverVC(a);
    router()->insertAboverVC(a);
    // The stack lists b, a, a. One pop takes out both entries of a, since a single view can't stay
    // shown for the second, and b comes back on top.
    QCOMPARE(router()->upVcs().size(), 3);
    router()->removeAboverVC();
    QCOMPARE(router()->upVcs(), QList<NSViewControllerPtr>{b});
    QVERIFY(!a->view()->parentWidget());
    QVERIFY(b->view()->isVisible());
}

void TestRouter::replaceWithOverlaysOpen()
{
    auto oldMain = router()->mainVcs().first();
    QList<NSViewControllerPtr> overlays;
    for (int i = 0; i < 3; ++i) {
        overlays << std::make_shared<TQViewController>();
        router()->insertAboverVC(overlays.last());
    }
    auto next = std::make_shared<TQMainBaseController>();
    router()->insertAboverMainVC(next);
    // One notification for the whole replacement, however many overlays went down with it.
    QCOMPARE(tableViewMoves, 1);
    QVERIFY(router()->upVcs().isEmpty());
    for (const auto &o : overlays)
        QVERIFY(!o->view()->parentWidget());
    QVERIFY(!oldMain->view()->parentWidget());
    QCOMPARE(router()->mainVcs(), QList<NSViewControllerPtr>{next});
    QCOMPARE(next->view()->parentWidget(), content());
    QCOMPARE(next->view()->geometry(), content()->rect());
    // Pinned: it follows the content area's size.
    content()->resize(900, 520);
    QCOMPARE(next->view()->geometry(), QRect(0, 0, 900, 520));
    // Back to the size set in initTestCase(), which later tests rely on.
    content()->resize(800, 500);
}

void TestRouter::replaceWithSameMainPage()
{
    auto main = router()->mainVcs().first();
    auto overlay = std::make_shared<TQViewController>();
    router()->insertAboverVC(overlay);
    // Putting in the page that is already there still closes the overlays and posts the
    // notification. The page must end up listed once and visible, not taken down by its own
    // replacement.
    router()->insertAboverMainVC(main);
    QCOMPARE(tableViewMoves, 1);
    QVERIFY(router()->upVcs().isEmpty());
    QVERIFY(!overlay->view()->parentWidget());
    QCOMPARE(router()->mainVcs(), QList<NSViewControllerPtr>{main});
    QCOMPARE(main->view()->parentWidget(), content());
    QVERIFY(main->view()->isVisible());
}

void TestRouter::overlayAfterMainChange()
{
    auto next = std::make_shared<TQMainBaseController>();
    router()->insertAboverMainVC(next);
    auto overlay = std::make_shared<TQViewController>();
    router()->insertAboverVC(overlay);
    QCOMPARE(overlay->view()->parentWidget(), next->view());
}

void TestRouter::pageLifetime()
{
    // The router keeps the pages it lists, and lets go of them when they leave.
    std::weak_ptr<NSViewController> overlay;
    {
        // The inner scope ends the test's own strong reference, so afterwards the weak pointer
        // tells whether the router holds the page.
        auto o = std::make_shared<TQViewController>();
        overlay = o;
        router()->insertAboverVC(o);
    }
    QVERIFY(!overlay.expired());
    router()->removeAboverVC();
    // No events are processed after the pop, so the router has to drop its reference within the
    // call.
    QVERIFY(overlay.expired());
}

CW_TEST_MAIN(TestRouter)
#include "tst_router.moc"
