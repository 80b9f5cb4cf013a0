// The small base views other pages build on: gradient, loading indicator.
#include "TestHome.h"
#include "foundation/ViewLayer.h"
#include "foundation/idle/TQGradientView.h"
#include "foundation/idle/TQIndicatorView.h"
#include "platform/NSImage.h"

class TestSmallViews : public QObject
{
    Q_OBJECT
private slots:
    void gradient_data();
    void gradient();
    void indicator();
};

void TestSmallViews::gradient_data()
{
    QTest::addColumn<bool>("isLeft");
    QTest::newRow("black at the left") << true;
    QTest::newRow("black at the right") << false;
}

void TestSmallViews::gradient()
{
    QFETCH(bool, isLeft);
    QWidget back;
    // White shows through wherever the gradient is transparent, so the light end is measured
    // against a known colour.
    ViewLayer::setBackgroundColor(&back, Qt::white);
    back.resize(200, 40);
    auto *g = new TQGradientView(isLeft, &back);
    g->setGeometry(0, 0, 200, 40);
    QCOMPARE(g->isLeft(), isLeft);
    const QImage shot = back.grab().toImage();
    const QColor leftEdge = shot.pixelColor(0, 20);
    // Column 199 is the last of 200 and row 20 the middle of 40.
    const QColor rightEdge = shot.pixelColor(199, 20);
    const QColor dark = isLeft ? leftEdge : rightEdge;
    const QColor light = isLeft ? rightEdge : leftEdge;
    // value() is the HSV brightness, 0 to 255. The margin of 10 allows for edge pixels lying
    // slightly inside the gradient.
    QVERIFY2(dark.value() < 10, qPrintable(dark.name()));
    QVERIFY2(light.value() > 245, qPrintable(light.name()));
    // The gradient follows the view's size.
    back.resize(400, 40);
    // No layout ties the two widgets together, so the gradient is resized by hand.
    g->resize(400, 40);
    const QImage wide = back.grab().toImage();
    QVERIFY(wide.pixelColor(isLeft ? 0 : 399, 20).value() < 10);
    QVERIFY(wide.pixelColor(isLeft ? 399 : 0, 20).value() > 245);
}

void TestSmallViews::indicator()
{
    QVERIFY(NSImage::exists(QStringLiteral("loading")));
    TQIndicatorView v;
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCOMPARE(ViewLayer::backgroundColor(&v), QColor(40, 40, 40));
    QWidget *image = v.indicatorImageView();
    // Centred at 100 by 100: (300 - 100) / 2 = 100 across and (200 - 100) / 2 = 50 down.
    QCOMPARE(image->geometry(), QRect(100, 50, 100, 100));
    QVERIFY(image->isVisible());

    v.stopAni();
    QVERIFY(!image->isVisible());
    const QImage stopped = v.grab().toImage();
    // The image's middle, a point near its corner and one outside it: once stopped, all three show
    // plain background.
    for (QPoint p : {QPoint(150, 100), QPoint(110, 60), QPoint(5, 5)})
        QCOMPARE(stopped.pixelColor(p), QColor(40, 40, 40));

    v.startAni();
    QVERIFY(image->isVisible());
    // It turns: two frames apart differ.
    const QImage a = image->grab().toImage();
    // Polled, because an immediate second grab could still catch the same frame.
    QTRY_VERIFY(image->grab().toImage() != a);
}

CW_TEST_MAIN(TestSmallViews)
#include "tst_smallviews.moc"
