// The list popover: rows, marks, hover, picking and scrolling.
#include "TestHome.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQPopoverBackView.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/ViewLayer.h"
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Title colours first: grey for an unmarked row, accent for a marked one when isHigh is set. The
// panel colour is the background of the popover and of a row at rest, the hover colour that of the
// row under the pointer.
const QColor kGrey(171, 171, 171);
const QColor kAccent(215, 171, 114);
const QColor kPanel(59, 59, 59);
const QColor kHover(100, 100, 100);
} // namespace

// The tests share one host window, shown once, and open their popovers over it through show().
// After that, list() and frame() reach into whatever popover the manager currently holds, and
// cleanup() closes it.
class TestListPopover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void marks_data();
    void marks();
    void pickClosesFirst();
    void rowsBelowTheHeightCanBeReached();
    void hoverMovesBetweenRows();
    void separatorInset_data();
    void separatorInset();
    void backViewPaintsWholePopover();
    void cellsAreReused();

private:
    QStringList titles(int n) const;
    void show(int rows, QSize size, int selected = 0, bool isHigh = false, TQBubbleView::CallBack cb = {});
    TQBubbleView *list() const;
    // Asks the manager anew on each call, so it needs a popover shown before and follows the
    // latest one.
    QWidget *frame() const { return TQPopoverManager::shared()->popover()->frameView(); }
    // Mouse events are sent to the popover's window, so a point inside a row must first be turned
    // into frame coordinates.
    QPoint inFrame(QWidget *w, QPoint p) const { return w->mapTo(frame(), p); }

    QWidget host;
};

QStringList TestListPopover::titles(int n) const
{
    QStringList t;
    for (int i = 0; i < n; ++i)
        t << QStringLiteral("row %1").arg(i);
    return t;
}

void TestListPopover::initTestCase()
{
    host.setGeometry(0, 0, 600, 500);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

// Runs after each test function and data row, also when a failed check returned early, so no open
// popover reaches the next one. By then some tests have closed theirs or never opened one.
void TestListPopover::cleanup()
{
    TQPopoverManager::shared()->hidePopover();
}

void TestListPopover::show(int rows, QSize size, int selected, bool isHigh, TQBubbleView::CallBack cb)
{
    TQPopoverManager::shared()->showPopover(titles(rows), QRect(100, 50, 190, 32), &host, 1, size, selected, isHigh,
                                            std::move(cb));
    // Waits until the window is on screen, because the tests send mouse events to it right away.
    QVERIFY(QTest::qWaitForWindowExposed(frame()));
}

// Gives null when the content is not a list page. The tests use the result directly, so they call
// this only after show().
TQBubbleView *TestListPopover::list() const
{
    auto vc = std::dynamic_pointer_cast<TQBubbleVC>(TQPopoverManager::shared()->popover()->contentViewController());
    return vc ? vc->bubbleView() : nullptr;
}

// The selections -1 and 7 match none of the four rows, so the invalid colour given for them is
// never compared and all titles must be grey. For a row that exists, isHigh decides between accent
// and white.
void TestListPopover::marks_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("isHigh");
    QTest::addColumn<QColor>("markColor");
    QTest::newRow("no row marked") << -1 << false << QColor();
    QTest::newRow("past the end") << 7 << true << QColor();
    QTest::newRow("accent") << 2 << true << kAccent;
    QTest::newRow("white") << 2 << false << QColor(Qt::white);
}

void TestListPopover::marks()
{
    QFETCH(int, selected);
    QFETCH(bool, isHigh);
    QFETCH(QColor, markColor);
    show(4, QSize(190, 4 * 32), selected, isHigh);
    TQTableView *table = list()->bubbleView();
    QCOMPARE(table->numberOfRows(), 4);
    for (int r = 0; r < 4; ++r) {
        auto *cell = qobject_cast<TQBubbleCell *>(table->viewAtRow(r));
        QVERIFY(cell);
        QCOMPARE(cell->title()->stringValue(), QStringLiteral("row %1").arg(r));
        QCOMPARE(cell->title()->textColor(), r == selected ? markColor : kGrey);
    }
}

void TestListPopover::pickClosesFirst()
{
    QList<QPair<int, QString>> picks;
    bool closedAtCallback = false;
    // The callback notes whether the popover is still shown at the moment it runs. Checking after
    // the click would not tell which came first, closing or reporting.
    show(3, QSize(190, 96), 0, false, [&](int i, const QString &t) {
        closedAtCallback = !TQPopoverManager::shared()->popover()->isShown();
        picks << qMakePair(i, t);
    });
    QWidget *row = list()->bubbleView()->viewAtRow(2);
    QTest::mouseClick(frame()->windowHandle(), Qt::LeftButton, {}, inFrame(row, QPoint(30, 15)));
    QCOMPARE(picks.size(), 1);
    QCOMPARE(picks.first().first, 2);
    QCOMPARE(picks.first().second, QStringLiteral("row 2"));
    QVERIFY(closedAtCallback);
}

void TestListPopover::rowsBelowTheHeightCanBeReached()
{
    // Five rows, 32 per row given: rows are 33 high, so the last one starts below the edge.
    QList<int> picks;
    // Five rows need 5 * 33 = 165 pixels and get 160, so the list overflows by 5.
    show(5, QSize(190, 5 * 32), 0, false, [&](int i, const QString &) { picks << i; });
    TQTableView *table = list()->bubbleView();
    // No bar takes its width from the rows' text for the overflow.
    QCOMPARE(table->viewport()->width(), 190);
    // The title has 12 pixels free on each side, 166 in all. A scroll bar that took up room would
    // make it narrower.
    QCOMPARE(qobject_cast<TQBubbleCell *>(table->viewAtRow(0))->title()->width(), 190 - 2 * 12);
    // Row 4 starts at 4 * 33 = 132 and its last pixel line is 164, past the end of the viewport.
    QCOMPARE(table->rectOfRow(4), QRect(0, 132, table->viewport()->width(), 33));
    QVERIFY(table->rectOfRow(4).bottom() >= table->viewport()->height());
    QVERIFY(table->verticalScrollBar()->maximum() > 0);

    // Scroll with the wheel, as the user would, then pick the last row.
    const QPoint at = table->viewport()->mapTo(frame(), QPoint(50, 50));
    QTest::mouseMove(frame()->windowHandle(), at);
    // An angle of -120 is one wheel notch downwards. The overflow is so small that this single
    // notch must reach the end of the range.
    QWheelEvent wheel(QPointF(50, 50), table->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table->viewport(), &wheel);
    QCOMPARE(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
    QWidget *last = table->viewAtRow(4);
    // The part of the last row that lies inside the viewport. Its full height of 33 shows that the
    // row is no longer cut off.
    const QRect visible =
        QRect(last->mapTo(table->viewport(), QPoint()), last->size()).intersected(table->viewport()->rect());
    QCOMPARE(visible.height(), 33);
    QTest::mouseClick(frame()->windowHandle(), Qt::LeftButton, {}, inFrame(last, QPoint(30, 16)));
    QCOMPARE(picks, QList<int>{4});
}

void TestListPopover::hoverMovesBetweenRows()
{
    // 99 is exactly three rows of 33, so nothing scrolls and rows 1 and 2 are both in view.
    show(3, QSize(190, 99));
    TQTableView *table = list()->bubbleView();
    QWidget *row1 = table->viewAtRow(1);
    QWidget *row2 = table->viewAtRow(2);
    QTest::mouseMove(frame()->windowHandle(), inFrame(row1, QPoint(40, 16)));
    QTRY_COMPARE(ViewLayer::backgroundColor(row1), kHover);
    QCOMPARE(ViewLayer::backgroundColor(row2), kPanel);
    QTest::mouseMove(frame()->windowHandle(), inFrame(row2, QPoint(40, 16)));
    // The new hover colour may arrive with a later event, hence the retry. Once it is there, row 1
    // must already be back to the panel colour, which the plain comparison below demands.
    QTRY_COMPARE(ViewLayer::backgroundColor(row2), kHover);
    QCOMPARE(ViewLayer::backgroundColor(row1), kPanel);
}

// The right inset changes at a width of 110: 109 still has the wide inset of 25, and 110 has 12.
void TestListPopover::separatorInset_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rightInset");
    QTest::newRow("narrow") << 100 << 25;
    QTest::newRow("just under 110") << 109 << 25;
    QTest::newRow("110") << 110 << 12;
    QTest::newRow("wide") << 190 << 12;
}

void TestListPopover::separatorInset()
{
    QFETCH(int, width);
    QFETCH(int, rightInset);
    TQBubbleCell cell;
    // Shown before it is resized, because Qt holds back the resize event of a hidden widget until
    // it is shown, and the layout is checked straight after.
    cell.show();
    cell.resize(width, 33);
    // The line is the bottom pixel row of the 33. At width 100 it is 100 - 12 - 25 = 63 long, at
    // 190 it is 166. The title ignores the wider inset and always loses 24.
    QCOMPARE(cell.sepView()->geometry(), QRect(12, 32, width - 12 - rightInset, 1));
    QCOMPARE(cell.title()->geometry(), QRect(12, 9, width - 24, 14));
    QCOMPARE(ViewLayer::backgroundColor(cell.sepView()), QColor(255, 255, 255, 38));
}

void TestListPopover::backViewPaintsWholePopover()
{
    show(2, QSize(150, 66));
    // Only direct children count, so a back view nested deeper would not be found and the size
    // check would fail.
    const auto backs = frame()->findChildren<TQPopoverBackView *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(backs.size(), 1);
    QCOMPARE(backs.first()->geometry(), frame()->rect());
    // Below everything else in the popover.
    QCOMPARE(frame()->children().indexOf(backs.first()), 0);
    QImage shot = frame()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(1, 1)), kPanel);
}

void TestListPopover::cellsAreReused()
{
    // The view is built here without a popover and with an empty callback.
    TQBubbleView view(titles(3), {});
    QList<QWidget *> before;
    for (int r = 0; r < 3; ++r)
        before << view.bubbleView()->viewAtRow(r);
    // After going from three rows to two, both remaining rows must show cells from the first list.
    // Which old cell serves which row is left open.
    view.setList(titles(2));
    QCOMPARE(view.bubbleView()->numberOfRows(), 2);
    QVERIFY(before.contains(view.bubbleView()->viewAtRow(0)));
    QVERIFY(before.contains(view.bubbleView()->viewAtRow(1)));
    QCOMPARE(TQTableView::identifier(view.bubbleView()->viewAtRow(0)), QStringLiteral("TQBubbleCell"));
}

CW_TEST_MAIN(TestListPopover)
#include "tst_listpopover.moc"
