// The popover manager: list and page popovers, closing, and the close callback.
#include "TestHome.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQViewController.h"
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

// Lets the enum travel in a QVariant, as the test table's `side` column needs. It has to stand at
// global scope and before the first use of the type as a column.
Q_DECLARE_METATYPE(NSPopover::Side)

class TestPopoverManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Has to stay the first test: Qt Test runs slots in the order they are declared, the manager
    // is shared, and it keeps its popover after closing. Any test placed before this one that
    // shows a popover would make the null check fail.
    void hideBeforeAnyShow();
    void hideTwice();
    void pageContentSize();
    void placement_data();
    void placement();
    void clickOutsideAlsoActsThere_data();
    void clickOutsideAlsoActsThere();
    void closeCallbackRunsOnceForItsPopover();
    void pageWithoutCloseCallback();
    void eachPageKeepsItsOwnCallback();
    void shownPopoverOutlivesReplacement();

private:
    TQPopoverManager *manager() { return TQPopoverManager::shared(); }
    void clickOutside();
    // Picks a row of the list popover shown last.
    void pickRow(int row);

    // Owns the two anchor widgets below as their parent, and stays open across all tests.
    QWidget host;
    QWidget *anchor = nullptr;     // a plain view: its y counts upward
    QPushButton *button = nullptr; // a button: its y counts downward
};

// The anchor sits away from the host's edges, and the button is far enough off to be clicked as
// something outside a popover opened at the anchor. The point (20, 20) hits neither of them.
void TestPopoverManager::initTestCase()
{
    host.setGeometry(0, 0, 800, 600);
    anchor = new QWidget(&host);
    anchor->setGeometry(300, 250, 100, 30);
    button = new QPushButton(QStringLiteral("button"), &host);
    button->setGeometry(600, 500, 100, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

// Clicks go through the window, as the user's do, so the popup sees clicks outside it.
void TestPopoverManager::clickOutside()
{
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
}

// Works on the popover the manager holds now, which must have a list as its content. The checks
// return from this helper only, so after a failure here the calling test goes on without a click.
void TestPopoverManager::pickRow(int row)
{
    auto vc = std::dynamic_pointer_cast<TQBubbleVC>(manager()->popover()->contentViewController());
    QVERIFY(vc);
    QWidget *cell = vc->bubbleView()->bubbleView()->viewAtRow(row);
    QVERIFY(cell);
    QWidget *frame = manager()->popover()->frameView();
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, cell->mapTo(frame, QPoint(20, 10)));
}

void TestPopoverManager::hideBeforeAnyShow()
{
    QVERIFY(!manager()->popover());
    manager()->hidePopover();
    QVERIFY(!manager()->popover());
}

// The second hide finds the popover closed and must not run the callback again. Closing also drops
// neither the popover nor its page, so both can still be asked for afterwards.
void TestPopoverManager::hideTwice()
{
    int closes = 0;
    auto page = std::make_shared<TQViewController>();
    manager()->showPopoverVC(page, anchor->rect(), anchor, 1, QSize(120, 80), {}, [&] { ++closes; });
    QVERIFY(manager()->popover()->isShown());
    manager()->hidePopover();
    QVERIFY(!manager()->popover()->isShown());
    manager()->hidePopover();
    QCOMPARE(closes, 1);
    // Still held after it closed.
    QCOMPARE(manager()->popover()->contentViewController(), NSViewControllerPtr(page));
}

void TestPopoverManager::pageContentSize()
{
    auto page = std::make_shared<TQViewController>();
    // Gives the page a size and position of its own, to show that the size passed on showing
    // replaces it.
    page->view()->setGeometry(7, 9, 10, 10);
    manager()->showPopoverVC(page, anchor->rect(), anchor, 1, QSize(260, 185), {}, {});
    auto p = manager()->popover();
    QCOMPARE(page->view()->size(), QSize(260, 185));
    // The frame is exactly as large as the content, with no room added for a border or an arrow.
    QCOMPARE(p->frameView()->size(), QSize(260, 185));
    QCOMPARE(p->behavior(), NSPopover::Transient);
    // The cast makes both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(p->delegate(), static_cast<NSPopoverDelegate *>(manager()));
    manager()->hidePopover();
}

// Edges are 0 for left, 1 for minimum y, 2 for right and 3 for maximum y. In a plain view y counts
// upward, so minimum y is the lower edge and the popover opens below. In a button the same numbers
// mean the opposite for 1 and 3. Where there is no room, the popover must flip to the opposite
// side.
void TestPopoverManager::placement_data()
{
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<QRect>("anchorGeometry");
    QTest::addColumn<int>("edge");
    QTest::addColumn<NSPopover::Side>("side");
    using Side = NSPopover::Side;
    QTest::newRow("minimum y: below") << false << QRect(300, 250, 100, 30) << 1 << Side::Below;
    QTest::newRow("maximum y: above") << false << QRect(300, 250, 100, 30) << 3 << Side::Above;
    QTest::newRow("left") << false << QRect(300, 250, 100, 30) << 0 << Side::Left;
    QTest::newRow("right") << false << QRect(300, 250, 100, 30) << 2 << Side::Right;
    // A negative y counts from the screen's bottom.
    QTest::newRow("no room below: above") << false << QRect(300, -40, 100, 30) << 1 << Side::Above;
    QTest::newRow("no room above: below") << false << QRect(300, 10, 100, 30) << 3 << Side::Below;
    // A button counts y from its top: its minimum-y edge is the top one.
    QTest::newRow("button, minimum y: above") << true << QRect(300, 250, 100, 30) << 1 << Side::Above;
    QTest::newRow("button, maximum y: below") << true << QRect(300, 250, 100, 30) << 3 << Side::Below;
    QTest::newRow("button, left") << true << QRect(300, 250, 100, 30) << 0 << Side::Left;
    QTest::newRow("button, no room above: below") << true << QRect(300, 10, 100, 30) << 1 << Side::Below;
    QTest::newRow("button, no room below: above") << true << QRect(300, -40, 100, 30) << 3 << Side::Above;
}

void TestPopoverManager::placement()
{
    QFETCH(bool, onButton);
    QFETCH(QRect, anchorGeometry);
    QFETCH(int, edge);
    QFETCH(NSPopover::Side, side);
    QWidget *view = onButton ? static_cast<QWidget *>(button) : anchor;
    const QRect before = view->geometry();
    const QRect screen = host.screen()->availableGeometry();
    // A negative y is turned into a place near the host's lower edge, with the host moved to the
    // bottom of the screen. QRect::bottom() is inclusive, hence the + 1. With a host height of
    // 600, y = -40 becomes 560, and the 30-pixel view leaves 10 pixels of host below it, too few
    // for a popover 66 high.
    if (anchorGeometry.y() < 0) {
        host.move(host.x(), screen.bottom() - host.height() + 1);
        anchorGeometry.moveTop(host.height() + anchorGeometry.y());
    } else {
        // With the host at the top of the screen, a view at y = 10 has no room above it, while one
        // at 250 has room on both sides.
        host.move(host.x(), screen.top());
    }
    view->setGeometry(anchorGeometry);
    manager()->showPopover({QStringLiteral("a"), QStringLiteral("b")}, view->rect(), view, edge, QSize(100, 66), 0,
                           false, {});
    auto p = manager()->popover();
    // The side actually used, after a possible flip, and not the one asked for.
    QCOMPARE(p->shownSide(), side);
    // Anchor and popover live in different windows, so both are compared in screen coordinates.
    const QRect a(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect f = p->frameView()->frameGeometry();
    // Checks the real position as well as the reported side. QRect edges are inclusive, so the
    // strict comparisons mean that the two do not share a single pixel line.
    switch (side) {
    case NSPopover::Side::Below:
        QVERIFY(f.top() > a.bottom());
        break;
    case NSPopover::Side::Above:
        QVERIFY(f.bottom() < a.top());
        break;
    case NSPopover::Side::Left:
        QVERIFY(f.right() < a.left());
        break;
    case NSPopover::Side::Right:
        QVERIFY(f.left() > a.right());
        break;
    }
    manager()->hidePopover();
    // Later tests use the same anchor, button and host, and rely on their usual places.
    view->setGeometry(before);
    host.move(host.x(), screen.top());
}

// Covers both kinds of popover, and a click on bare host as the case in which nothing should be
// triggered.
void TestPopoverManager::clickOutsideAlsoActsThere_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("onButton");
    QTest::newRow("list popover, click on a button") << false << true;
    QTest::newRow("page popover, click on a button") << true << true;
    QTest::newRow("page popover, click on nothing") << true << false;
}

// The click that closes a popover is the click on what lies under it: one click, not two.
void TestPopoverManager::clickOutsideAlsoActsThere()
{
    QFETCH(bool, page);
    QFETCH(bool, onButton);
    // Counts the button's clicks from here on. Each row has its own spy, so the counts start at
    // zero.
    QSignalSpy clicked(button, &QPushButton::clicked);
    if (page)
        manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 1, QSize(120, 80), {},
                                 {});
    else
        manager()->showPopover({QStringLiteral("a")}, anchor->rect(), anchor, 1, QSize(120, 33), 0, false, {});
    QVERIFY(manager()->popover()->isShown());
    const QPoint at = onButton ? button->geometry().center() : QPoint(20, 20);
    QTest::mouseMove(host.windowHandle(), at);
    // Sent to the host's window and not to the popover's, at a point the popover does not cover.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!manager()->popover()->isShown());
    // Exactly one: zero would mean that closing swallowed the click, and two that it was delivered
    // twice.
    QCOMPARE(clicked.size(), onButton ? 1 : 0);
    // The button must have seen the release too, or it would be left pressed.
    QVERIFY(!button->isDown());
    // The next click is an ordinary one.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at);
    // The popover is gone by now, so this click adds exactly one more, and still none on the bare
    // host.
    QCOMPARE(clicked.size(), onButton ? 2 : 0);
}

// The page is closed by a click outside instead of hidePopover(), which must run the callback just
// as well, and once.
void TestPopoverManager::closeCallbackRunsOnceForItsPopover()
{
    int closes = 0;
    manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 1, QSize(200, 100), {},
                             [&] { ++closes; });
    QVERIFY(manager()->popover()->isShown());
    clickOutside();
    QTRY_VERIFY(!manager()->popover()->isShown());
    QCOMPARE(closes, 1);

    // A later, unrelated list popover does not run the page's callback again.
    QList<int> picked;
    manager()->showPopover({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}, anchor->rect(),
                           anchor, 1, QSize(120, 99), 0, false, [&](int i, const QString &) { picked << i; });
    QVERIFY(manager()->popover()->isShown());
    // Picking a row closes the list popover too, through the same manager. The page's count must
    // stay at 1, so its callback may not linger there.
    pickRow(1);
    QCOMPARE(picked, QList<int>{1});
    QVERIFY(!manager()->popover()->isShown());
    QCOMPARE(closes, 1);
}

// Three popovers are closed but only the first has a callback. Neither a page given an empty one
// nor a list may fall back on that of the popover before, so the count stays at 1.
void TestPopoverManager::pageWithoutCloseCallback()
{
    int closes = 0;
    manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 1, QSize(50, 50), {},
                             [&] { ++closes; });
    manager()->hidePopover();
    QCOMPARE(closes, 1);
    manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 1, QSize(50, 50), {}, {});
    manager()->hidePopover();
    manager()->showPopover({QStringLiteral("x")}, anchor->rect(), anchor, 1, QSize(50, 33), 0, false, {});
    clickOutside();
    QTRY_VERIFY(!manager()->popover()->isShown());
    QCOMPARE(closes, 1);
}

// Both popovers are open at once, and holding `first` and `second` here lets the test close each
// directly. They are closed in reverse order, so a single callback slot shared between them would
// show up as a wrong name or a missing entry.
void TestPopoverManager::eachPageKeepsItsOwnCallback()
{
    QStringList closed;
    manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 1, QSize(50, 50), {},
                             [&] { closed << QStringLiteral("first"); });
    auto first = manager()->popover();
    manager()->showPopoverVC(std::make_shared<TQViewController>(), anchor->rect(), anchor, 3, QSize(50, 50), {},
                             [&] { closed << QStringLiteral("second"); });
    auto second = manager()->popover();
    second->close();
    first->close();
    QCOMPARE(closed, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    // Showing the same popover again does not arm its callback anew: closing it a second time
    // leaves the list at two entries.
    second->showRelativeToRect(anchor->rect(), anchor, 1);
    second->close();
    QCOMPARE(closed.size(), 2);
}

void TestPopoverManager::shownPopoverOutlivesReplacement()
{
    // A popover still on screen stays usable after the manager has moved on to a newer one.
    std::weak_ptr<NSPopover> first;
    manager()->showPopover({QStringLiteral("a")}, anchor->rect(), anchor, 1, QSize(50, 33), 0, false, {});
    first = manager()->popover();
    manager()->showPopover({QStringLiteral("b")}, anchor->rect(), anchor, 3, QSize(50, 33), 0, false, {});
    // The manager holds the second popover by now, yet the first is still on screen and so must
    // still exist.
    QVERIFY(!first.expired());
    first.lock()->close();
    manager()->hidePopover();
    // Once closed, the first popover has to be released. The retry allows for this happening only
    // when control is back in the event loop.
    QTRY_VERIFY(first.expired());
}

// The include below brings in the code moc generates from this source, needed because the Q_OBJECT
// class is defined here and not in a header.
CW_TEST_MAIN(TestPopoverManager)
#include "tst_popovermanager.moc"
