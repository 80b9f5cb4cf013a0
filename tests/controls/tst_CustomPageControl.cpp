// Page dots: count, marking, and setting the count again.
#include "TestHome.h"

#include "controls/idle/CustomPageControl.h"
#include "foundation/ViewLayer.h"

#include <QApplication>
#include <QLabel>

namespace {
// Sorts the dots by tag, so that index i is dot i whatever order the child list has. Only direct
// children are taken, which keeps labels nested deeper out of the count.
QList<QLabel *> dots(CustomPageControl *c)
{
    QList<QLabel *> out = c->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(out.begin(), out.end(),
              [](QLabel *a, QLabel *b) { return CustomPageControl::tagOf(a) < CustomPageControl::tagOf(b); });
    return out;
}
} // namespace

class TestCustomPageControl : public QObject
{
    Q_OBJECT
private slots:
    void marking_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("current"); // -1: none
        QTest::newRow("no pages") << 0 << 0 << -1;
        QTest::newRow("first of three") << 3 << 0 << 0;
        QTest::newRow("third of three") << 3 << 2 << 2;
        // A mark past the last dot is accepted and leaves all three dots in the plain colour.
        QTest::newRow("outside") << 3 << 5 << -1;
    }
    void marking()
    {
        QFETCH(int, count);
        QFETCH(int, mark);
        QFETCH(int, current);
        CustomPageControl c(QRect(0, 0, 200, 30), Qt::red, Qt::green, 7);
        // The constructor makes no dots by itself, even with 7 as its last argument; they come
        // with setPageCount.
        QCOMPARE(c.pageCount(), 0);
        QVERIFY(dots(&c).isEmpty());
        c.setPageCount(count);
        c.resetCurrentPageIndex(mark);
        const QList<QLabel *> ds = dots(&c);
        QCOMPARE(ds.size(), count);
        for (int i = 0; i < ds.size(); ++i) {
            // Tags start at 100 and dots stand 40 apart, so the third dot has tag 102 and its left
            // edge at x = 80.
            QCOMPARE(CustomPageControl::tagOf(ds.at(i)), 100 + i);
            QCOMPARE(ds.at(i)->geometry(), QRect(40 * i, 20, 10, 10));
            QCOMPARE(ViewLayer::backgroundColor(ds.at(i)), i == current ? QColor(Qt::green) : QColor(Qt::red));
        }
    }

    void colourChangeWaitsForMarking()
    {
        CustomPageControl c(QRect(0, 0, 200, 30), Qt::red, Qt::green, 0);
        c.setPageCount(2);
        c.setCurrentColor(Qt::blue);
        // Dot 0 is green although this test has not marked a page yet, and it stays green after
        // the new colour is set; the next marking applies the blue.
        QCOMPARE(ViewLayer::backgroundColor(dots(&c).at(0)), QColor(Qt::green));
        c.resetCurrentPageIndex(0);
        QCOMPARE(ViewLayer::backgroundColor(dots(&c).at(0)), QColor(Qt::blue));
    }

    void countAgainReplacesDots()
    {
        CustomPageControl c(QRect(0, 0, 200, 30), Qt::red, Qt::green, 0);
        c.setPageCount(5);
        c.setPageCount(2);
        // Counted without a turn of the event loop, so the old dots must have left the control at
        // once; otherwise 5 + 2 = 7 labels would be found.
        QCOMPARE(dots(&c).size(), 2);
        c.resetCurrentPageIndex(1);
        QCOMPARE(ViewLayer::backgroundColor(dots(&c).at(1)), QColor(Qt::green));
        QCOMPARE(ViewLayer::backgroundColor(dots(&c).at(0)), QColor(Qt::red));
    }
};

CW_TEST_MAIN(TestCustomPageControl)
#include "tst_CustomPageControl.moc"
