/*
 * Sends made-up mouse events to a song slider and checks the share of the track it reports, the
 * time its popover shows and the width of its filled line. Presses reach a delegate through
 * sliderMoved, while a hover may ask the delegate's landingSeconds which second a click there
 * would reach. Nearly every slider is 200 wide, so x divided by 200 is the expected share. Rows
 * come from the _data slot paired with each test by name.
 */
#include "TestHome.h"
#include "player/bar/TQSongSlider.h"
#include "player/bar/TQTimeVC.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <limits>

namespace {
struct Recorder : TQSongSliderDelegate
{
    // Must be set before the first event, because sliderMoved carries no value and the share is
    // read back through this pointer.
    TQSongSlider *slider = nullptr;
    QList<float> moves;
    void sliderMoved() override { moves.append(slider->floatValue()); }
};

// A slider 200 points wide in a window on the screen.
struct ShownSlider
{
    // Owns the slider as its parent widget, so the slider is deleted with the host and needs no
    // delete of its own.
    QWidget host;
    TQSongSlider *slider = nullptr;
    ShownSlider()
    {
        host.resize(400, 100);
        slider = new TQSongSlider(&host);
        slider->setGeometry(100, 40, 200, 20);
        host.show();
    }
};

// A player whose seek lands as the streamed road's does: never in the last second (half a
// second back), of a stream longer than the length the bar was given.
struct Landing : TQSongSliderDelegate
{
    double streamSeconds = 0;
    void sliderMoved() override {}
    // With 8.92 s of stream, 0.85 gives 7.58 s, which leaves 1.34 s and stands; 1.0 gives 8.92 s,
    // which leaves nothing and becomes 8.42 s.
    double landingSeconds(double fraction) const override
    {
        const double t = streamSeconds * fraction;
        return streamSeconds - t < 1 ? t - 0.5 : t;
    }
};

// Takes x in the widget's own coordinates, at half its height. A move has no button held, so it
// counts as a hover and not a drag. sendEvent delivers before it returns, so callers can check the
// result at once.
void sendMouse(QWidget *w, QEvent::Type type, double x)
{
    const QPointF p(x, w->height() / 2.0);
    QMouseEvent ev(type, p, w->mapToGlobal(p), Qt::LeftButton,
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}
} // namespace

class TestSongSlider : public QObject
{
    Q_OBJECT
private slots:
    // Closed popovers release themselves by a posted call; let it run while the app exists.
    void cleanupTestCase()
    {
        // processEvents alone does not carry out deferred deletes posted outside a running event
        // loop, so they are flushed by type first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("59") << qint64(59) << "00:59";
        // 3725 is 62 * 60 + 5: minutes run on past 59.
        QTest::newRow("3725 no hour wrap") << qint64(3725) << "62:05";
        QTest::newRow("100") << qint64(100) << "01:40";
    }
    void timeText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(TQSongSlider::timeStrFromDuration(seconds), text);
    }

    void nanEmptiesTheLine()
    {
        TQSongSlider s;
        s.resize(200, 20);
        // A half-full line first, 100 of 200, so the zeros below prove that NaN cleared it.
        s.setFloatValue(0.5f);
        QCOMPARE(s.leftImageView()->width(), 100);
        s.setFloatValue(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(s.floatValue(), 0.0f);
        QCOMPARE(s.leftImageView()->width(), 0);
    }

    void clickSendsShare_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<float>("share");
        QTest::newRow("left edge") << 0.0 << 0.0f;
        QTest::newRow("middle") << 100.0 << 0.5f;
        QTest::newRow("right edge") << 200.0 << 1.0f;
    }
    void clickSendsShare()
    {
        QFETCH(double, x);
        QFETCH(float, share);
        TQSongSlider s;
        Recorder r;
        r.slider = &s;
        s.setDelegate(&r);
        s.resize(200, 20);
        sendMouse(&s, QEvent::MouseButtonPress, x);
        // The press alone must report, and only once; no release is sent.
        QCOMPARE(r.moves.size(), 1);
        QCOMPARE(r.moves.first(), share);
    }

    void hoverNamesWhereAClickLands_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        // 8.92 s of stream, 8 s given as the length: where the share of the length names
        // another second than the click lands on.
        QTest::newRow("0.34: 3.03 s, not 2.72") << 68.0 << "00:03";
        QTest::newRow("0.46: 4.10 s, not 3.68") << 92.0 << "00:04";
        // 7.58 shows as 7: the fraction is cut off, not rounded.
        QTest::newRow("0.85: 7.58 s, not 6.80") << 170.0 << "00:07";
        QTest::newRow("the end: 8.42 s") << 200.0 << "00:08";
    }
    // Hovering names the time a click at the same spot lands on, as the player says.
    void hoverNamesWhereAClickLands()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        ShownSlider shown;
        TQSongSlider *s = shown.slider;
        Landing player;
        player.streamSeconds = 8.92;
        s->setDelegate(&player);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.host));
        s->setDuration(8);
        sendMouse(s, QEvent::MouseMove, x);
        QCOMPARE(s->timeVC()->timeString(), text);
        // Ties the table's text to the delegate's own answer, cut to whole seconds by the cast.
        QCOMPARE(s->timeVC()->timeString(), TQSongSlider::timeStrFromDuration(qint64(player.landingSeconds(x / 200))));
    }

    void hoverShowsTimeAndLeaveCloses_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("no duration") << qint64(0) << 150.0 << "00:00";
        // No delegate is set here, so the time is the share of the duration: 100 / 200 of 200 s is
        // 100 s, or 01:40.
        QTest::newRow("half of 200 s") << qint64(200) << 100.0 << "01:40";
        QTest::newRow("3725 s at the end") << qint64(3725) << 200.0 << "62:05";
    }
    void hoverShowsTimeAndLeaveCloses()
    {
        QFETCH(qint64, duration);
        QFETCH(double, x);
        QFETCH(QString, text);
        ShownSlider shown;
        TQSongSlider *s = shown.slider;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.host));
        s->setDuration(duration);
        sendMouse(s, QEvent::MouseMove, x);
        QCOMPARE(s->timeVC()->timeString(), text);
        QVERIFY(s->popover()->isShown());
        // Sent by hand, so the test does not depend on where the real pointer is; the popover must
        // count as closed as soon as the event returns.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s, &leave);
        QVERIFY(!s->popover()->isShown());
    }
};

CW_TEST_MAIN(TestSongSlider)
#include "tst_songslider.moc"
