// The popover manager: list and page popovers, closing, and the close callback.
#include "TestHome.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQViewController.h"
#include <QPushButton>
#include <QScreen>

class TestPopoverManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hideBeforeAnyShow();
    void hideTwice();
    void pageContentSize();
    void placement_data();
    void placement();
    void closeCallbackRunsOnceForItsPopover();
    void pageWithoutCloseCallback();
    void eachPageKeepsItsOwnCallback();
    void shownPopoverOutlivesReplacement();

private:
    TQPopoverManager *manager() { return TQPopoverManager::shared(); }
    void clickOutside();
    // Picks a row of the list popover shown last.
    void pickRow(int row);

    QWidget host;
    QPushButton *anchor = nullptr;
};

void TestPopoverManager::initTestCase()
{
    host.setGeometry(0, 0, 800, 600);
    anchor = new QPushButton(QStringLiteral("anchor"), &host);
    anchor->setGeometry(300, 250, 100, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

// Clicks go through the window, as the user's do, so the popup sees clicks outside it.
void TestPopoverManager::clickOutside()
{
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
}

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
    page->view()->setGeometry(7, 9, 10, 10);
    manager()->showPopoverVC(page, anchor->rect(), anchor, 1, QSize(260, 185), {}, {});
    auto p = manager()->popover();
    QCOMPARE(page->view()->size(), QSize(260, 185));
    QCOMPARE(p->frameView()->size(), QSize(260, 185));
    QCOMPARE(p->behavior(), NSPopover::Transient);
    QCOMPARE(p->delegate(), static_cast<NSPopoverDelegate *>(manager()));
    manager()->hidePopover();
}

void TestPopoverManager::placement_data()
{
    QTest::addColumn<QRect>("anchorGeometry");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("shownEdge");
    QTest::newRow("below") << QRect(300, 250, 100, 30) << 1 << 1;
    QTest::newRow("above") << QRect(300, 250, 100, 30) << 3 << 3;
    QTest::newRow("left") << QRect(300, 250, 100, 30) << 0 << 0;
    QTest::newRow("right") << QRect(300, 250, 100, 30) << 2 << 2;
    // A negative y counts from the screen's bottom.
    QTest::newRow("no room below: above") << QRect(300, -40, 100, 30) << 1 << 3;
    QTest::newRow("no room above: below") << QRect(300, 10, 100, 30) << 3 << 1;
}

void TestPopoverManager::placement()
{
    QFETCH(QRect, anchorGeometry);
    QFETCH(int, edge);
    QFETCH(int, shownEdge);
    const QRect screen = host.screen()->availableGeometry();
    if (anchorGeometry.y() < 0) {
        host.move(host.x(), screen.bottom() - host.height() + 1);
        anchorGeometry.moveTop(host.height() + anchorGeometry.y());
    } else {
        host.move(host.x(), screen.top());
    }
    anchor->setGeometry(anchorGeometry);
    manager()->showPopover({QStringLiteral("a"), QStringLiteral("b")}, anchor->rect(), anchor, edge, QSize(100, 66), 0,
                           false, {});
    auto p = manager()->popover();
    QCOMPARE(p->shownEdge(), shownEdge);
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect f = p->frameView()->frameGeometry();
    switch (shownEdge) {
    case 1: QVERIFY(f.top() > a.bottom()); break;
    case 3: QVERIFY(f.bottom() < a.top()); break;
    case 0: QVERIFY(f.right() < a.left()); break;
    case 2: QVERIFY(f.left() > a.right()); break;
    }
    manager()->hidePopover();
    anchor->setGeometry(300, 250, 100, 30);
    host.move(host.x(), screen.top());
}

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
    pickRow(1);
    QCOMPARE(picked, QList<int>{1});
    QVERIFY(!manager()->popover()->isShown());
    QCOMPARE(closes, 1);
}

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
    QVERIFY(!first.expired());
    first.lock()->close();
    manager()->hidePopover();
    QTRY_VERIFY(first.expired());
}

CW_TEST_MAIN(TestPopoverManager)
#include "tst_popovermanager.moc"
