// The engine's status changes come from its workers, the audio file player's queue and the main
// thread; observers on the main thread must get them in the order they were made, so the last
// one they see is the status the engine has.
#include "EventLoopWait.h"
#include "QueuedSpy.h"
#include "TestHome.h"

#include "player/engine/QXAudioEngine.h"

#include <QTest>
#include <thread>

class TestStatusReports : public QObject
{
    Q_OBJECT
private slots:
    void changesFromTwoThreadsArriveInOrder_data();
    void changesFromTwoThreadsArriveInOrder();
    void aMainThreadChangeFollowsAWorkersChange();

private:
    static void drainEvents() { cwtest::drainEvents(); }
    static QList<quint64> statuses(const cwtest::QueuedSpy &spy)
    {
        QList<quint64> out;
        for (const auto &args : spy)
            out << args.at(0).value<quint64>();
        return out;
    }
};

void TestStatusReports::changesFromTwoThreadsArriveInOrder_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::newRow("local road") << false;
    QTest::newRow("streamed road") << true;
}

void TestStatusReports::changesFromTwoThreadsArriveInOrder()
{
    QFETCH(bool, streamed);
    QXAudioEngine engine;
    TQStreamedRoad &road = *engine.streamedRoad();
    TQLocalFileRoad &local = *engine.localFileRoad();
    auto set = [&](quint64 s) {
        if (streamed)
            road.setStatusInternal(s);
        else
            local.setStatusInternal(s);
    };
    TQRoadSignals *from = streamed ? static_cast<TQRoadSignals *>(&road) : &local;
    auto spy = std::make_unique<cwtest::QueuedSpy>(from, &TQRoadSignals::statusChanged);
    // Both threads flip between the same two values: every change then is to the other value, so
    // in order the reports alternate, and two that passed each other show as a repeat.
    constexpr int kRounds = 20000;
    auto flip = [&](quint64 a, quint64 b) {
        for (int i = 0; i < kRounds; ++i)
            set(i % 2 ? a : b);
    };
    std::thread first(flip, TQPlayerStatusPlaying, TQPlayerStatusPaused);
    std::thread second(flip, TQPlayerStatusPaused, TQPlayerStatusPlaying);
    first.join();
    second.join();
    drainEvents();
    const QList<quint64> seen = statuses(*spy);
    QVERIFY(seen.size() > 1);
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY2(seen.at(i) != seen.at(i - 1), qPrintable(QStringLiteral("report %1 repeats the one before").arg(i)));
    const quint64 now = streamed ? road.status() : local.status();
    QCOMPARE(seen.last(), now);
}

void TestStatusReports::aMainThreadChangeFollowsAWorkersChange()
{
    QXAudioEngine engine;
    engine.prepareToPlaySong(nullptr); // the streamed road is the current one
    QVERIFY(engine.isStreamedRoad());
    cwtest::QueuedSpy spy(&engine, &QXAudioEngine::statusChanged);
    TQStreamedRoad &road = *engine.streamedRoad();
    // The worker's report is still on its way to the main thread when the main thread stops.
    std::thread worker([&] { road.setStatusInternal(TQPlayerStatusPlaying); });
    worker.join();
    road.setStatusInternal(TQPlayerStatusStopped);
    // Each report takes two queued hops (road to engine, engine to spy), and one turn of the queue
    // may end between them: wait for the reports, then let anything behind them arrive.
    QTRY_VERIFY(spy.size() >= 2);
    drainEvents();
    QCOMPARE(statuses(spy), (QList<quint64>{TQPlayerStatusPlaying, TQPlayerStatusStopped}));
    QCOMPARE(engine.status(), quint64(TQPlayerStatusStopped));
}

CW_TEST_MAIN(TestStatusReports)
#include "tst_statusreports.moc"
