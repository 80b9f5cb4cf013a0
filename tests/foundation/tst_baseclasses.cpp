// Base classes of pages, windows and views.
#include "TestHome.h"
#include "foundation/NSWindow.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQFunc.h"
#include "foundation/TQMainBaseController.h"
#include "foundation/TQView.h"
#include "foundation/TQViewController.h"
#include "foundation/TQWindowController.h"
#include "foundation/ViewLayer.h"
#include <QAbstractButton>
#include <QMouseEvent>

namespace {

// Counts the presses that reach it.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // Accepting the event ends its way up the parents, so each press is counted once.
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        e->accept();
    }
};

// Counts how often the view is loaded, to show that view() loads it on first use and not again.
class CountingPage : public TQViewController
{
public:
    int loads = 0;

protected:
    void viewDidLoad() override
    {
        TQViewController::viewDidLoad();
        ++loads;
    }
};

} // namespace

class TestBaseClasses : public QObject
{
    Q_OBJECT
private slots:
    void pageBackgrounds();
    void viewLoadsOnce();
    void baseViewConstruction();
    void baseViewSwallowsClicks_data();
    void baseViewSwallowsClicks();
    void windowAppearance();
    void cornerState();
};

void TestBaseClasses::pageBackgrounds()
{
    TQViewController page;
    QCOMPARE(ViewLayer::backgroundColor(page.view()), QColor(Qt::white));
    TQMainBaseController main;
    QCOMPARE(ViewLayer::backgroundColor(main.view()), QColor(40, 40, 40));
    // A null page is allowed and still gives a true result.
    QVERIFY(main.scrollView(nullptr, 0));
    QVERIFY(main.scrollView(&page, 3));
}

void TestBaseClasses::viewLoadsOnce()
{
    CountingPage page;
    // Constructing the controller must not load the view; the first call of view() does.
    QVERIFY(!page.isViewLoaded());
    QWidget *v = page.view();
    QCOMPARE(page.view(), v);
    QCOMPARE(page.loads, 1);
    // The controller owns its view, also while it sits in another view.
    QPointer<QWidget> guard(v);
    {
        QWidget holder;
        auto *p = new CountingPage;
        // From here on the holder is the Qt parent of the view, yet deleting the controller must
        // still delete the view.
        p->view()->setParent(&holder);
        delete p;
        // A view left behind by its controller would be found here as a child of the holder.
        QVERIFY(holder.findChildren<QWidget *>().isEmpty());
    }
    // QPointer turns null when its object dies, so this shows that the first page's view is still
    // alive.
    QVERIFY(guard);
}

void TestBaseClasses::baseViewConstruction()
{
    TQBaseView plain;
    QVERIFY(ViewLayer::hasLayer(&plain));
    QCOMPARE(ViewLayer::backgroundColor(&plain), QColor(40, 40, 40));
    QVERIFY(plain.toolTip().isEmpty());

    // Built from a rectangle, the view takes its geometry but gets no layer, unlike the one built
    // without.
    TQBaseView framed(QRect(5, 6, 70, 80));
    QVERIFY(!ViewLayer::hasLayer(&framed));
    QCOMPARE(framed.geometry(), QRect(5, 6, 70, 80));

    TQView view(QRect(1, 2, 3, 4));
    QVERIFY(!ViewLayer::hasLayer(&view));
}

void TestBaseClasses::baseViewSwallowsClicks_data()
{
    QTest::addColumn<bool>("useBaseView");
    QTest::newRow("TQBaseView stops the click") << true;
    QTest::newRow("a plain view passes it on") << false;
}

void TestBaseClasses::baseViewSwallowsClicks()
{
    QFETCH(bool, useBaseView);
    PressCounter behind;
    behind.resize(200, 200);
    // The cast gives both branches the common type QWidget *. The front view is a child of behind,
    // which deletes it.
    QWidget *front = useBaseView ? static_cast<QWidget *>(new TQBaseView(&behind)) : new TQView(&behind);
    front->setGeometry(20, 20, 100, 100);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    // The point is in the front view's own coordinates: (50, 50) there is (70, 70) in behind.
    QTest::mouseClick(front, Qt::LeftButton, {}, QPoint(50, 50));
    // Qt hands a mouse press that a child ignores to its parent, so a count of 1 means that the
    // plain view let it through.
    QCOMPARE(behind.presses, useBaseView ? 0 : 1);
    // Outside the front view the click reaches the one behind either way.
    QTest::mouseClick(&behind, Qt::LeftButton, {}, QPoint(150, 150));
    // The count is not reset between the clicks: 0 + 1 for the base view, 1 + 1 for the plain one.
    QCOMPARE(behind.presses, useBaseView ? 1 : 2);
}

void TestBaseClasses::windowAppearance()
{
    // The plain controller is the counterpart: its window keeps the ordinary frame, so the look
    // checked below comes from TQWindowController.
    NSWindowController plain;
    QVERIFY(!plain.window()->titlebarAppearsTransparent());
    QVERIFY(!(plain.window()->windowFlags() & Qt::FramelessWindowHint));

    TQWindowController wc;
    NSWindow *w = wc.window();
    QCOMPARE(wc.window(), w);
    QVERIFY(w->titlebarAppearsTransparent());
    QVERIFY(!w->isTitleVisible());
    QVERIFY(w->isFullSizeContentView());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    w->resize(400, 300);
    wc.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The content runs under the title bar.
    QCOMPARE(w->contentView()->geometry(), QRect(0, 0, 400, 300));
    QVERIFY(w->titleBarView()->isVisible());
    QVERIFY(w->standardWindowButton(NSWindow::CloseButton)->isVisible());
}

void TestBaseClasses::cornerState()
{
    TQWindowController wc;
    NSWindow *w = wc.window();
    wc.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const NSWindow::ButtonType types[] = {NSWindow::CloseButton, NSWindow::MiniaturizeButton, NSWindow::ZoomButton};

    // Passing true hides the three buttons, false shows them again.
    TQFunc::CornerState(true, w);
    for (auto t : types)
        QVERIFY(w->standardWindowButton(t)->isHidden());
    TQFunc::CornerState(false, w->contentView()); // any view of the window will do
    for (auto t : types)
        QVERIFY(!w->standardWindowButton(t)->isHidden());
    TQFunc::CornerState(true, nullptr); // nothing to do, no crash
}

CW_TEST_MAIN(TestBaseClasses)
#include "tst_baseclasses.moc"
