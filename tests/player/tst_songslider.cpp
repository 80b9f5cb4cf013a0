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
    TQSongSlider *slider = nullptr;
    QList<float> moves;
    void sliderMoved() override { moves.append(slider->floatValue()); }
};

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("59") << qint64(59) << "00:59";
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
        QCOMPARE(r.moves.size(), 1);
        QCOMPARE(r.moves.first(), share);
    }

    void hoverShowsTimeAndLeaveCloses_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("no duration") << qint64(0) << 150.0 << "00:00";
        QTest::newRow("half of 200 s") << qint64(200) << 100.0 << "01:40";
        QTest::newRow("3725 s at the end") << qint64(3725) << 200.0 << "62:05";
    }
    void hoverShowsTimeAndLeaveCloses()
    {
        QFETCH(qint64, duration);
        QFETCH(double, x);
        QFETCH(QString, text);
        QWidget host;
        host.resize(400, 100);
        auto *s = new TQSongSlider(&host);
        s->setGeometry(100, 40, 200, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        s->setDuration(duration);
        sendMouse(s, QEvent::MouseMove, x);
        QCOMPARE(s->timeVC()->timeString(), text);
        QVERIFY(s->popover()->isShown());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s, &leave);
        QVERIFY(!s->popover()->isShown());
    }
};

CW_TEST_MAIN(TestSongSlider)
#include "tst_songslider.moc"
