/*
 * Checks the image-drawn slider in three ways: the time tooltip that follows the mouse, the pixels
 * it paints, and how its cell stores the two bar images. The tooltip tests show the slider in a
 * host window and send it mouse events directly, then read the popover's state. The painting tests
 * need no window: they grab the widget into an image and compare it or search it for a colour.
 * Each test builds its own widgets, so they share no state and can run in any order.
 */
#include "TestHome.h"
#include "player/bar/TQTimeVC.h"
#include "player/idle/TQSlider.h"
#include "player/idle/TQSliderCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {
// Sends the move synchronously, so the popover can be checked right after the call. Qt drops a
// move without a pressed button for a widget that has no mouse tracking, so the slider must have
// it on.
void moveTo(QWidget *w, double x)
{
    const QPointF p(x, w->height() / 2.0);
    QMouseEvent ev(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

QPixmap filled(const QColor &c, int w, int h)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// Whether any pixel of the image is (close to) the colour.
bool shows(const QImage &img, const QColor &c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Each channel may differ by at most 7: a red of 230 matches 223 to 237.
            if (qAbs(p.red() - c.red()) < 8 && qAbs(p.green() - c.green()) < 8 && qAbs(p.blue() - c.blue()) < 8)
                return true;
        }
    return false;
}
} // namespace

class TestImageSlider : public QObject
{
    Q_OBJECT
private slots:
    // Closed popovers release themselves by a posted call; let it run while the app exists.
    void cleanupTestCase()
    {
        // Deferred deletes are sent explicitly because processEvents() alone does not handle them
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void hoverTooltip_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text"); // empty: closed
        // The expected times fit a 3-pixel margin at each end and one second per pixel: x 103
        // gives 100 s, x 203 gives 200 s. x 3 would be second 0 but counts as margin, while 203
        // still shows.
        QTest::newRow("middle") << 103.0 << "01:40";
        QTest::newRow("just inside the left margin") << 4.0 << "00:01";
        QTest::newRow("right margin edge") << 203.0 << "03:20";
        QTest::newRow("left margin") << 2.0 << "";
        QTest::newRow("x 3") << 3.0 << "";
        QTest::newRow("right margin") << 204.0 << "";
    }
    void hoverTooltip()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QWidget host;
        host.resize(300, 80);
        // The host on the stack owns the slider and deletes it.
        auto *s = new TQSlider({}, {}, {}, {}, {}, false, &host);
        s->setGeometry(40, 30, 206, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        s->setDuration(200);
        // Opens the popover first, so the margin rows prove that a move closes it, not merely that
        // it never opened.
        moveTo(s, 103);
        QVERIFY(s->popover()->isShown());
        moveTo(s, x);
        QCOMPARE(s->popover()->isShown(), !text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(s->timeVC()->timeString(), text);
            QCOMPARE(s->littleView()->geometry(), QRect(int(x), 5, 1, 1));
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s, &leave);
        QVERIFY(!s->popover()->isShown());
    }

    void verticalNeverShowsTooltip()
    {
        QWidget host;
        host.resize(100, 250);
        auto *s = new TQSlider({}, {}, {}, {}, {}, true, &host);
        s->setGeometry(40, 20, 20, 206);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(s->orientation(), Qt::Vertical);
        s->setDuration(200);
        // This lands at y 103, halfway along the bar, where a horizontal slider would show its
        // time.
        moveTo(s, 10);
        QVERIFY(!s->popover()->isShown());
    }

    // Without images the cell leaves the drawing to the standard slider.
    void withoutImagesDrawsLikeStandard()
    {
        TQSlider s({}, {}, {}, {}, {}, false);
        QSlider plain(Qt::Horizontal);
        for (QSlider *w : {static_cast<QSlider *>(&s), &plain}) {
            w->resize(160, 24);
            w->setRange(0, 100);
            w->setValue(40);
        }
        QCOMPARE(s.grab().toImage(), plain.grab().toImage());
    }

    // The part before the knob is drawn unless at the minimum, the part after it unless at the maximum.
    void barPartsByValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("minimum") << 0 << false << true;
        QTest::newRow("middle") << 50 << true << true;
        QTest::newRow("maximum") << 100 << true << false;
    }
    void barPartsByValue()
    {
        QFETCH(int, value);
        QFETCH(bool, before);
        QFETCH(bool, after);
        const QColor red(230, 20, 20), blue(20, 20, 230);
        QPixmap knob(8, 8);
        // A transparent knob adds neither searched colour, so a match can come only from the bar.
        knob.fill(Qt::transparent);
        TQSlider s(knob, filled(blue, 10, 4), filled(red, 10, 4), {}, {}, false);
        s.resize(160, 24);
        s.setRange(0, 100);
        s.setValue(value);
        // Twice: the split follows the knob place kept from the drawing before.
        s.grab();
        const QImage img = s.grab().toImage();
        QCOMPARE(shows(img, red), before);
        QCOMPARE(shows(img, blue), after);
    }

    void cellFillSetters()
    {
        const QPixmap a = filled(Qt::red, 4, 4), b = filled(Qt::blue, 4, 4);
        TQSliderCell cell({}, {}, {}, {}, {}, false);
        // The first image set also fills the empty other part; a later call for one part leaves
        // the other as it was.
        cell.setBarFillImage(a);
        QCOMPARE(cell.barFillBeforeKnobImage.toImage(), a.toImage());
        cell.setBarFillBeforeKnobImage(b);
        QCOMPARE(cell.barFillImage.toImage(), a.toImage());

        TQSliderCell other({}, {}, {}, {}, {}, true);
        other.setBarFillBeforeKnobImage(b);
        QCOMPARE(other.barFillImage.toImage(), b.toImage());
        // A vertical cell's parts stand one above the other, 100 each.
        QCOMPARE(other.createBeforeKnobRect(), QRectF(0, 0, 4, 100));
        QCOMPARE(other.createAfterKnobRect(), QRectF(0, 100, 4, 100));
    }
};

CW_TEST_MAIN(TestImageSlider)
#include "tst_imageslider.moc"
