// A play queue as long as a whole library (50,000 entries) in the real main window: the queue
// panel opens on it, scrolls through it, plays, deletes and clears from it with the pointer, and
// follows the bar's next button. Each step is measured: the main thread's longest hold (its own,
// less the time it waited for a processor), held to the bound a loaded machine keeps to and
// reported against its aim, and the peak growth of the resident memory.
#include "LocalService.h"
#include "MainThreadHold.h"
#include "Painted.h"
#include "QueuePanelSteps.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "library/TQLocalHiresManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/FFmpegLibrary.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayerStatus.h"
#include "player/engine/QXAudioEngine.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cwtest;

namespace {
constexpr int kEntries = 50000;
// What the panel may add to the process while it shows a queue of any length.
constexpr double kGrowthAimMB = 40;
} // namespace

class TestLargeQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowKeepsAnswering_data();
    void windowKeepsAnswering();

private:
    // Each arranges the window and fills `step`; a failed check ends the test.
    void arrangeQueue(bool playFirst);
    void arrangeOpenPanel();
    bool playing(int index) const;
    // Where row `row` of the list is drawn (the list scrolled to its top), `x` from its left.
    QPoint rowPoint(int row, int x) const;

    TQPlayerVC *player() const { return TQPlayerVC::shared(); }
    TQPlayListInstance *queue() const { return TQPlayListInstance::sharedInstance(); }

    LocalService m_service;
    QTemporaryDir m_dir;
    QString m_url;
    QList<TQLocalMusicModelPtr> m_entries;
    std::shared_ptr<ListPaints> m_paints;
};

void TestLargeQueue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    QVERIFY(cwaudio::FFmpegLibrary::load());
    QVERIFY(m_service.start(0));
    NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
    const QString file = m_dir.filePath(QStringLiteral("track.flac"));
    QVERIFY(fixtures::writeFlacWithComments(file, 60, {"TITLE=track"}));
    m_url = TQLocalHiresManager::urlText(file);
    m_paints = std::make_shared<ListPaints>();
    QVERIFY(showMainWindow());
}

void TestLargeQueue::cleanup()
{
    player()->stopPlayNow();
    QTRY_COMPARE(player()->player()->status(), quint64(TQPlayerStatusStopped));
}

void TestLargeQueue::windowKeepsAnswering_data()
{
    QTest::addColumn<QString>("step");
    // What the step should hold the window for at most; the test holds it to the looser bound.
    QTest::addColumn<double>("aimMs");
    QTest::newRow("the queue button opens the panel") << "open" << 50.0;
    // A frame's time.
    QTest::newRow("20 notches of the wheel over the list") << "wheel" << 16.0;
    QTest::newRow("a click on the fourth row plays it") << "row" << kHoldAimMs;
    QTest::newRow("the third row's delete button") << "delete" << kHoldAimMs;
    QTest::newRow("the bar's next button moves the highlight") << "next" << kHoldAimMs;
    QTest::newRow("清空") << "clear" << kHoldAimMs;
}

void TestLargeQueue::windowKeepsAnswering()
{
    QFETCH(QString, step);
    QFETCH(double, aimMs);
    PanelStep s;
    std::function<void()> check = [] {};
    if (step == QLatin1String("open")) {
        arrangeQueue(false);
        if (queuePanelShown())
            pointerClick(player()->view()->playListBtn());
        QVERIFY(!queuePanelShown());
        s = openQueuePanel(m_paints);
    } else if (step == QLatin1String("wheel")) {
        arrangeQueue(false);
        arrangeOpenPanel();
        s = wheelQueueList(m_paints, 20);
        check = [] { QVERIFY(queueList()->verticalScrollBar()->value() >= 20 * 60); };
    } else if (step == QLatin1String("row")) {
        arrangeQueue(false);
        arrangeOpenPanel();
        const QPoint at = rowPoint(3, 100);
        s.act = [at] { pointerClick(at); };
        s.reached = settled([this] { return playing(3); });
    } else if (step == QLatin1String("delete")) {
        arrangeQueue(false);
        arrangeOpenPanel();
        // The delete button: the last of the row's three, 32 from its right edge.
        const QPoint at = rowPoint(2, 700 - 32 - 9);
        const TQLocalMusicModelPtr gone = m_entries.at(2);
        s.act = [at] {
            pointerMove(at);
            pointerClick(at);
        };
        s.reached = settled([this] {
            return queue()->songsArr().size() == kEntries - 1 && queuePanel()->rowCount() == kEntries - 1
                   && queuePanel()->title()->stringValue() == queueHeader(kEntries - 1);
        });
        check = [this, gone] {
            QVERIFY(!queue()->songsArr().contains(gone));
            QCOMPARE(queue()->songsArr().at(2), m_entries.at(3));
        };
    } else if (step == QLatin1String("next")) {
        arrangeQueue(true);
        arrangeOpenPanel();
        s.act = [this] { pointerClick(player()->view()->nextBtn()); };
        s.reached = settled([this] { return playing(1); });
    } else {
        arrangeQueue(false);
        arrangeOpenPanel();
        s.act = [] { pointerClick(queuePanel()->findChild<TQButton *>(QStringLiteral("clearButton"))); };
        s.reached = settled([this] {
            return queue()->songsArr().isEmpty() && queuePanel()->rowCount() == 0
                   && queuePanel()->title()->stringValue() == queueHeader(0);
        });
    }
    if (QTest::currentTestFailed())
        return;
    const HoldFigures f = measureHold(s.act, s.reached, 240000);
    m_paints->onPaint = nullptr;
    qInfo("%s: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f), peak memory growth %.1f MB "
          "(aim %.0f)",
          QTest::currentDataTag(), f.longestHoldMs, f.longestOwnHoldMs, aimMs, f.peakGrowthMB, kGrowthAimMB);
    QVERIFY(f.done);
    check();
    QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    QVERIFY2(f.peakGrowthMB < kGrowthAimMB, qPrintable(QString::number(f.peakGrowthMB)));
}

// A fresh queue of 50,000 entries, stored; with `playFirst` its first entry plays.
void TestLargeQueue::arrangeQueue(bool playFirst)
{
    player()->stopPlayNow();
    QTRY_COMPARE(player()->player()->status(), quint64(TQPlayerStatusStopped));
    // The entries the steps play are a real file; the others need not be.
    m_entries = queueOfFiles(kEntries, [this](int i) { return i < 4 ? m_url : QString(); });
    queue()->addSongs(m_entries, 0, playFirst);
    if (playFirst)
        QTRY_VERIFY(playing(0));
    // The table is written on the database's thread; its writes are no part of any step.
    TQDBHelper::shared()->queue()->waitForBackground();
}

// The panel shown on the queue, its list at the top and drawn, the pointer away from it.
void TestLargeQueue::arrangeOpenPanel()
{
    if (!queuePanelShown()) {
        const PanelStep open = openQueuePanel(m_paints);
        open.act();
        QTRY_VERIFY_WITH_TIMEOUT(open.reached(), 240000);
    }
    queuePanel()->refreshUI();
    queueList()->verticalScrollBar()->setValue(0);
    pointerMove(inWindow(player()->view()->playListBtn()));
    QVERIFY(waitPainted(queueList()->viewport()));
    QTRY_COMPARE(queuePanel()->rowCount(), int(queue()->songsArr().size()));
}

bool TestLargeQueue::playing(int index) const
{
    return player()->localMusicModel() == m_entries.at(index) && queue()->currentPlayingIndex() == index
           && player()->player()->status() == TQPlayerStatusPlaying;
}

QPoint TestLargeQueue::rowPoint(int row, int x) const
{
    return inWindow(queueList()->viewport(), QPoint(x, row * 60 + 30));
}

CW_TEST_MAIN(TestLargeQueue)
#include "tst_largequeue.moc"
