// The image slider's cell drawing and the path conversion.
#include "TestHome.h"

#include "controls/slider/Helpers.h"
#include "controls/slider/LRVSlider.h"
#include "controls/slider/LRVSliderCell.h"

#include <QApplication>
#include <QPainter>

namespace {
// One flat colour per image, so a single pixel tells which image was drawn there.
QPixmap solid(int w, int h, const QColor &c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}
// grab() paints the widget without showing its window. That paint also makes a cell with images
// record its bar and knob rectangles, which the tests read afterwards.
QImage render(LRVSlider &s)
{
    return s.grab().toImage();
}
} // namespace

class TestLRVSlider : public QObject
{
    Q_OBJECT
private slots:
    void plainSliderRecordsNothing()
    {
        LRVSlider s;
        s.resize(200, 20);
        QVERIFY(!dynamic_cast<LRVSliderCell *>(s.cell()));
        QVERIFY(s.knobImage().isNull());
        // This call puts the LRVSliderCell in place; a slider built without images has another
        // kind of cell until then. The cell pointer is therefore fetched after it.
        s.awakeFromNib();
        auto *cell = dynamic_cast<LRVSliderCell *>(s.cell());
        QVERIFY(cell);
        render(s);
        QVERIFY(!cell->barRect()); // no image: the standard drawing
        QVERIFY(!cell->currentKnobRect());
    }

    void fillSetters()
    {
        LRVSliderCell cell;
        const QPixmap a = solid(4, 4, Qt::red), b = solid(4, 4, Qt::blue);
        cell.setBarFillImage(a);
        // The cell's setBarFillImage fills both images, and setBarFillBeforeKnobImage then
        // replaces only the one before the knob. Pixmaps are compared by cacheKey because QPixmap
        // has no equality operator; copies that share their data have the same key.
        QCOMPARE(cell.barFillBeforeKnobImage.cacheKey(), a.cacheKey());
        cell.setBarFillBeforeKnobImage(b);
        QCOMPARE(cell.barFillImage.cacheKey(), a.cacheKey());
        LRVSlider s{QPixmap(), QPixmap(), QPixmap(), QPixmap(), QPixmap()};
        s.setBarFillImage(a);
        QVERIFY(s.barFillBeforeKnobImage().isNull()); // the slider's setter touches only its image
    }

    void stretches_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("redLeft");   // stretch before the knob drawn
        QTest::addColumn<bool>("blueRight"); // stretch after the knob drawn
        QTest::newRow("middle") << 50 << true << true;
        QTest::newRow("minimum") << 0 << false << true;
        QTest::newRow("maximum") << 100 << true << false;
    }
    void stretches()
    {
        QFETCH(int, value);
        QFETCH(bool, redLeft);
        QFETCH(bool, blueRight);
        // The first three images are the knob (green), the bar after the knob (blue) and the bar
        // before it (red).
        LRVSlider s(solid(10, 10, Qt::green), solid(4, 4, Qt::blue), solid(4, 4, Qt::red), QPixmap(), QPixmap());
        s.setRange(0, 100);
        s.setValue(value);
        s.resize(200, 10);
        render(s);
        const QImage img = render(s); // second pass: the bar splits at the recorded knob
        auto *cell = dynamic_cast<LRVSliderCell *>(s.cell());
        QVERIFY(cell->currentKnobRect());
        const QRectF before = cell->createBeforeKnobRect();
        const QRectF after = cell->createAfterKnobRect();
        // The two stretches cover the bar without a gap or an overlap: the first starts at 0, the
        // second starts where the first ends, and that one ends at the bar's width.
        QCOMPARE(before.x(), 0.0);
        QCOMPARE(before.right(), after.x());
        QCOMPARE(after.right(), cell->barRect()->width());
        // The 4 pixel image is centred in the 10 pixel height, so it starts at 10 / 2 - 4 / 2 = 3
        // and covers rows 3 to 6; row 5, sampled below, lies inside it.
        QCOMPARE(before.y(), 10 / 2.0 - 4 / 2.0);
        const int y = 5;
        // The samples lie next to the two ends. At the minimum the left one must not be red and at
        // the maximum the right one must not be blue, because the knob stands at that end.
        QCOMPARE(img.pixelColor(1, y) == QColor(Qt::red), redLeft);
        QCOMPARE(img.pixelColor(img.width() - 2, y) == QColor(Qt::blue), blueRight);
    }

    void knobPlacement()
    {
        LRVSliderCell cell(solid(10, 10, Qt::green), solid(4, 4, Qt::blue), solid(4, 4, Qt::red), {}, {});
        QImage img(200, 20, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        cell.drawBarInside(&p, QRectF(0, 0, 200, 20), false);
        // As wide as the system knob: drawn at its x.
        cell.drawKnob(&p, QRectF(50, 0, 10, 10));
        p.end();
        // The knob is 10 wide and starts at x = 50, so column 50 is its first and column 49 must
        // still be free of green.
        QCOMPARE(img.pixelColor(50, 2), QColor(Qt::green));
        QCOMPARE(img.pixelColor(49, 2) == QColor(Qt::green), false);
    }

    void pathConversion()
    {
        // An empty path has no elements to convert and gives an empty optional, not an empty
        // QPainterPath.
        QVERIFY(!Helpers::CGPathFromNSBezierPath(NSBezierPath()));
        NSBezierPath open;
        open.moveTo({0, 0});
        open.lineTo({10, 0});
        open.curveTo({10, 10}, {12, 2}, {12, 8});
        const std::optional<QPainterPath> closed = Helpers::CGPathFromNSBezierPath(open);
        QVERIFY(closed);
        // QPainterPath has no element type for closing: it adds a line back to the start of the
        // subpath. A closed path therefore ends at (0, 0) here, not at the curve's end.
        const QPainterPath::Element last = closed->elementAt(closed->elementCount() - 1);
        QCOMPARE(QPointF(last.x, last.y), QPointF(0, 0)); // closed at its end

        NSBezierPath twice;
        twice.moveTo({0, 0});
        twice.lineTo({5, 0});
        twice.closePath();
        twice.moveTo({20, 20});
        twice.lineTo({30, 20});
        // The path already holds a close, so the conversion leaves the open second part alone;
        // closing it would have added a line back to (20, 20).
        const std::optional<QPainterPath> kept = Helpers::CGPathFromNSBezierPath(twice);
        const QPainterPath::Element end = kept->elementAt(kept->elementCount() - 1);
        QCOMPARE(QPointF(end.x, end.y), QPointF(30, 20)); // not closed again
    }
};

CW_TEST_MAIN(TestLRVSlider)
#include "tst_LRVSlider.moc"
