// When the bar's progress display looks at the engine again, as a table: just after the next
// whole second of a moving position, a short look while it stands still, and one shot at a time.
#include "TestHome.h"
#include "player/TQProgressClock.h"

#include <QTest>
#include <QTimer>

class TestProgressClock : public QObject
{
    Q_OBJECT
private slots:
    void nextLook_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<int>("ms");
        const int m = TQProgressClock::kMarginMs;
        QTest::newRow("standing still") << 12.3 << false << TQProgressClock::kLookMs;
        QTest::newRow("standing still at a whole second") << 12.0 << false << TQProgressClock::kLookMs;
        QTest::newRow("an eighth past a second") << 12.125 << true << 875 + m;
        QTest::newRow("mid-second") << 12.5 << true << 500 + m;
        QTest::newRow("just before the next") << 12.9995 << true << 1 + m;
        QTest::newRow("on a whole second: the next whole one") << 12.0 << true << 1000 + m;
        QTest::newRow("at the start") << 0.0 << true << 1000 + m;
    }
    void nextLook()
    {
        QFETCH(double, position);
        QFETCH(bool, moving);
        QFETCH(int, ms);
        QCOMPARE(TQProgressClock::nextMs(position, moving), ms);
    }

    // What the clock's timer is set to after each step of a run: (step, ms the next look waits).
    void aRunsLooks_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("waits"); // -1: no look armed
        const int m = TQProgressClock::kMarginMs;
        QTest::newRow("shown, moving, then still")
            << QStringList{"shown 1.5", "shown 2.25", "shown 2.25"} << QList<int>{500 + m, 750 + m, 100};
        QTest::newRow("nothing to show yet, then moving")
            << QStringList{"soon", "shown 0.2"} << QList<int>{100, 800 + m};
        QTest::newRow("nothing plays") << QStringList{"later"} << QList<int>{1000};
        QTest::newRow("stopped: nothing armed") << QStringList{"stop", "shown 3.5", "soon"} << QList<int>{-1, -1, -1};
    }
    void aRunsLooks()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, waits);
        QObject owner;
        int looks = 0;
        TQProgressClock clock(&owner, [&] { ++looks; });
        clock.start();
        QCOMPARE(looks, 1); // the first look at once
        clock.start();      // running already: nothing
        QCOMPARE(looks, 1);
        QList<int> got;
        for (const QString &step : steps) {
            const QStringList w = step.split(' ');
            if (w.first() == QLatin1String("shown"))
                clock.shown(w.at(1).toDouble());
            else if (w.first() == QLatin1String("soon"))
                clock.lookSoon();
            else if (w.first() == QLatin1String("later"))
                clock.lookLater();
            else
                clock.stop();
            const QList<QTimer *> timers = owner.findChildren<QTimer *>();
            QTimer *armed = nullptr;
            for (QTimer *t : timers)
                if (t->isActive())
                    armed = t;
            got << (armed && clock.isRunning() ? armed->interval() : -1);
        }
        QCOMPARE(got, waits);
    }

    void looksAtEachShot()
    {
        QObject owner;
        int looks = 0;
        TQProgressClock clock(&owner, [&] { ++looks; });
        clock.start();
        clock.lookSoon();
        QTRY_COMPARE(looks, 2);
        // One shot at a time: no look comes unless armed again.
        clock.stop();
        QVERIFY(!clock.isRunning());
        clock.start();
        QCOMPARE(looks, 3);
    }
};

CW_TEST_MAIN(TestProgressClock)
#include "tst_progressclock.moc"
