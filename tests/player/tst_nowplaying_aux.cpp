#include "EventLoopWait.h"
#include "TestHome.h"
#include "helper_AudioTestFiles.h"
#include "platform/NSNotificationCenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/idle/NSTimerBlocksSupport.h"
#include "player/idle/TQAudioOutputQueue.h"
#include "player/idle/TQMiniPlayerDetaiVC.h"
#include "player/idle/TQPlayingsongs.h"

#include <QPointer>
#include <QTest>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

class TestNowPlayingAux : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lastItemPostsPlayStopOnce_data();
    void lastItemPostsPlayStopOnce();
    void seekOffsetStartsThere();
    void resetEmptiesQueue();
    void stoppedQueueWaitsForResume();
    void unreadableItemIsPassedOver();
    void gateKeepsAnEarlySignal();
    void playingSongsIsOne();
    void blockTimers();

private:
    QObject observer;
    int playStops = 0;
};

void TestNowPlayingAux::initTestCase()
{
    QVERIFY(!fixtures::files().dir.isEmpty());
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    NSNotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("PlayStop"),
                                                       [this](const NSNotification &) { ++playStops; });
}

void TestNowPlayingAux::init()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    playStops = 0;
}

void TestNowPlayingAux::cleanup()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
}

namespace {
using cwtest::drainEvents;
} // namespace

void TestNowPlayingAux::lastItemPostsPlayStopOnce_data()
{
    QTest::addColumn<bool>("eofOnFirst");
    QTest::addColumn<bool>("eofOnSecond");
    QTest::addColumn<int>("stops");
    QTest::newRow("last marked") << false << true << 1;
    QTest::newRow("none marked") << false << false << 0;
    QTest::newRow("both marked") << true << true << 2;
}

void TestNowPlayingAux::lastItemPostsPlayStopOnce()
{
    QFETCH(bool, eofOnFirst);
    QFETCH(bool, eofOnSecond);
    QFETCH(int, stops);
    TQAudioOutputQueue queue;
    QVERIFY(!queue.isRunning());
    QCOMPARE(queue.volume(), 1.0f);
    queue.playItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flac24)), eofOnFirst);
    queue.playItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flac16)), eofOnSecond);
    QVERIFY(queue.isRunning());
    QCOMPARE(queue.currentItemsCount(), 2);
    // Both play to their ends, one after the other.
    QTRY_COMPARE_WITH_TIMEOUT(queue.currentItemsCount(), 0, 10000);
    QTRY_COMPARE(playStops, stops);
    // An item's end is posted here as it ends, before the queue lets it go: once the queue is
    // empty and what was posted has come, no second one is on its way.
    drainEvents();
    QCOMPARE(playStops, stops);
}

void TestNowPlayingAux::seekOffsetStartsThere()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    TQAudioOutputQueue queue;
    auto item = AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flacLong));
    queue.playItem(item, false, false, 12.345f);
    QCOMPARE(queue.seekTime(), 12.345f);
    QCOMPARE(queue.currentItemsCount(), 1);
    // Once the item is ready the queue moves to the offset, cut to whole hundredths, and plays.
    QTRY_COMPARE(queue.audioQueue()->rate(), 1.0f);
    QCOMPARE(queue.audioQueue()->lastSeekTime(), 12.34);
    QTRY_VERIFY(queue.currentTime() > 12.34);
    QVERIFY(queue.currentTime() < 20);
    QCOMPARE(queue.currentPlayingItem(), item);
    queue.stop(true);
}

void TestNowPlayingAux::resetEmptiesQueue()
{
    TQAudioOutputQueue queue;
    queue.audioQueue()->pause();
    for (const QString &f : {fixtures::files().flac16, fixtures::files().flac24})
        queue.audioQueue()->insertItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(f)), nullptr);
    QCOMPARE(queue.currentItemsCount(), 2);
    queue.reset();
    QCOMPARE(queue.currentItemsCount(), 0);
    QVERIFY(!queue.currentPlayingItem());
}

void TestNowPlayingAux::stoppedQueueWaitsForResume()
{
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    TQAudioOutputQueue queue;
    queue.playItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flacLong)), false);
    QTRY_VERIFY(queue.currentTime() > 0);
    queue.stop(true);
    QCOMPARE(queue.currentItemsCount(), 0);
    QVERIFY(queue.isRunning());

    // Still marked running: a new item is queued but not started until resume.
    const AVPlayerItemPtr waiting = AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flacLong));
    queue.playItem(waiting, false);
    QCOMPARE(queue.currentItemsCount(), 1);
    // Ready, and the queue has heard so (it would start a ready item now if it were to play).
    QTRY_COMPARE(waiting->status(), AVPlayerItem::StatusReadyToPlay);
    drainEvents();
    QCOMPARE(queue.audioQueue()->rate(), 0.0f);
    QCOMPARE(queue.currentTime(), 0.0);
    queue.resume();
    QTRY_VERIFY(queue.currentTime() > 0);
    queue.stop(true);
}

void TestNowPlayingAux::unreadableItemIsPassedOver()
{
    TQAudioOutputQueue queue;
    queue.playItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().notAudio)), true);
    queue.playItem(AVPlayerItem::playerItemWithURL(QUrl::fromLocalFile(fixtures::files().flac16)), true);
    // The text file never plays, so only the audio file reaches its end.
    QTRY_COMPARE_WITH_TIMEOUT(queue.currentItemsCount(), 0, 10000);
    QTRY_COMPARE(playStops, 1);
}

void TestNowPlayingAux::gateKeepsAnEarlySignal()
{
    TQAudioOutputQueue queue;
    // Without set-up the gate neither blocks nor crashes.
    queue._mutexSignal();
    queue._mutexWait();
    queue._mutexInit();
    queue._mutexSignal();
    queue._mutexWait(); // the signal came first; the wait returns at once
    std::atomic<bool> waiting{false};
    std::atomic<bool> woke{false};
    QFuture<void> waiter = QtConcurrent::run([&] {
        waiting = true;
        queue._mutexWait();
        woke = true;
    });
    // The thread is on its way into the wait, and nothing has let it through.
    QTRY_VERIFY(waiting);
    QVERIFY(!woke);
    queue._mutexSignal();
    waiter.waitForFinished();
    QVERIFY(woke);
    queue._mutexDestory();
}

void TestNowPlayingAux::playingSongsIsOne()
{
    const QList<TQPlayingsongs *> got = QtConcurrent::blockingMapped(QList<int>{0, 1, 2, 3, 4, 5, 6, 7}, [](int) {
        return TQPlayingsongs::sharedInstance();
    });
    for (TQPlayingsongs *p : got)
        QCOMPARE(p, TQPlayingsongs::sharedInstance());
    QVERIFY(TQPlayingsongs::sharedInstance()->playList().isEmpty());
    TQPlayingsongs::sharedInstance()->setPlayList({1, 2});
    QCOMPARE(TQPlayingsongs::sharedInstance()->playList().size(), 2);

    // The empty page only does what every page does.
    TQMiniPlayerDetaiVC page;
    QVERIFY(page.view());
}

void TestNowPlayingAux::blockTimers()
{
    int once = 0, repeated = 0;
    QPointer<QTimer> single = NSTimerBlocksSupport::bs_scheduledTimerWithTimeInterval(
        0.01, [&] { ++once; }, false);
    QPointer<QTimer> repeating = NSTimerBlocksSupport::bs_scheduledTimerWithTimeInterval(
        0.01, [&] { ++repeated; }, true);
    QTRY_VERIFY(repeated >= 3);
    // A one-shot timer fires once and goes away.
    QTRY_VERIFY(!single);
    QCOMPARE(once, 1);
    delete repeating.data();
    const int after = repeated;
    // Five periods of a timer like the deleted one.
    int beats = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start(10);
    QTRY_VERIFY(beats >= 5);
    QCOMPARE(repeated, after);
    // Without a callback the action does nothing.
    QPointer<QTimer> empty = NSTimerBlocksSupport::bs_scheduledTimerWithTimeInterval(0.01, {}, false);
    QTRY_VERIFY(!empty);
    NSTimerBlocksSupport::bs_blockInvoke(nullptr);
}

CW_TEST_MAIN(TestNowPlayingAux)
#include "tst_nowplaying_aux.moc"
