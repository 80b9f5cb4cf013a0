// What the player bar draws against what the device plays: the sink's monitor is recorded and
// compared frame by frame with what should be heard, and every change of the drawn bar is noted
// with where the recording stood at that moment. The bar names the track that is heard, its time
// label and seek bar show the same position, turning with the heard seconds, and a wait for a
// late slice shows as a pause.
#include "DeviceSkip.h"
#include "TestHome.h"
#include "helper_DeviceCases.h"
#include "helper_DeviceRecording.h"
#include "helper_StreamedLinks.h"

#include "LocalService.h"
#include "controls/TQButton.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "player/bar/TQSongSlider.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace devicecases;

namespace {
// How far a change of the bar may lie from the device: the monitor delivers what it records a
// little later (its latency and the event loop's), so a change made as a frame is heard meets a
// recording that is a little short of it.
constexpr double kEarlyS = 0.2;
constexpr double kLateS = 0.15;

// A join may move a break by the resampler's delay at most.
constexpr qint64 kJoinRadius = 64;

enum Kind { Streamed, LocalCut };
// SlowSlice: the slice at kLateSlice of the first track is held back until the device has been
// silent for a second.
enum Action { JustPlay, SeekToMiddle, SlowSlice };
constexpr int kLateSlice = 2;

// One drawn state of the bar and where the recording stood.
struct Shown
{
    qint64 recFrame; // the recorder's clock while playing, its frame once the recording is whole
    QString title;
    QString label;        // the time label
    double sliderSeconds; // where the seek bar's fill ends, in seconds of its duration
    bool settled;         // the duration drawn is the engine's (not the moment a chain is told of)
    bool pauseLook;       // the play button shows the pause images: it says it plays
    qint64 index;         // the queue's current entry
    quint64 status = 0;   // the engine's as the bar was drawn
};

qint64 labelSeconds(const QString &t)
{
    return t.section(QLatin1Char(':'), 0, 0).toLongLong() * 60 + t.section(QLatin1Char(':'), 1, 1).toLongLong();
}

void click(QWidget *w, QPoint at = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

// The recording has had sound, and its last `frames` are silence.
bool silentAfterSound(const QByteArray &recorded, qint64 frames)
{
    const auto *f = reinterpret_cast<const quint32 *>(recorded.constData());
    const qint64 n = recorded.size() / 4;
    if (n <= frames)
        return false;
    for (qint64 i = n - frames; i < n; ++i)
        if (f[i] != 0)
            return false;
    for (qint64 i = n - frames - 1; i >= 0; --i)
        if (f[i] != 0)
            return true;
    return false;
}
} // namespace

class TestDeviceBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void barMovesWhenTheNextTrackIsHeard_data();
    void barMovesWhenTheNextTrackIsHeard();
    void previousGoesBeforeTheHeardTrack();
    void labelAndBarTurnWithTheHeardSeconds_data();
    void labelAndBarTurnWithTheHeardSeconds();
    void lateSliceShowsAsWaiting();

private:
    Case makeCase(int kind);
    // Plays the case with `action`, noting every drawn state, and compares what was heard.
    bool play(const Case &c, int action, QList<Shown> *shown, QByteArray *recorded);
    // Reference frames heard by the recording frame, and the entry they belong to.
    double secondsInto(const Case &c, const devicerec::Comparison &r, qint64 recFrame, int entry) const;

    QString skipReason_;
    int rate_ = 0;
    qsizetype seekedAt_ = -1; // the first state noted once the seek bar was clicked (-1: it was not)
    double seekToS_ = 0;      // where the click put the seek bar
    QTemporaryDir dir_;
    LocalService service_;
    SliceServer slices_{nullptr};
    std::unique_ptr<TQPlayerVC> vc_;
    TQPlayerBarView *bar_ = nullptr;
};

void TestDeviceBar::initTestCase()
{
    skipReason_ = devicerec::unavailableReason();
    CW_SKIP_WITHOUT_DEVICE(skipReason_);
    QVERIFY(startDevicePlayback(service_, slices_, dir_.path(), &rate_));
    vc_ = std::make_unique<TQPlayerVC>();
    bar_ = vc_->view(1200);
    bar_->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar_));
}

void TestDeviceBar::cleanup()
{
    service_.clearFaults();
    slices_.clearFaults();
    slices_.setSliceDelayMs(0);
    if (!vc_)
        return;
    vc_->stopPlayNow();
    QTRY_VERIFY(vc_->player()->status() == TQPlayerStatusStopped);
}

Case TestDeviceBar::makeCase(int kind)
{
    return kind == Streamed ? streamedCase(slices_) : localCutCase(dir_.path(), rate_);
}

double TestDeviceBar::secondsInto(const Case &c, const devicerec::Comparison &r, qint64 recFrame, int entry) const
{
    return double(r.heardBy(recFrame) - c.starts.at(entry)) / rate_;
}

bool TestDeviceBar::play(const Case &c, int action, QList<Shown> *shown, QByteArray *recorded)
{
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    devicerec::MonitorRecorder rec(rate_);
    if (!rec.start())
        return false;
    seekedAt_ = -1;
    TQPlayerVC *vc = vc_.get();
    QXAudioEngine *engine = vc->player();
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // Connected after the view: what is noted is what the view has just drawn.
    const QMetaObject::Connection seen = connect(vc, &TQPlayerVC::barChanged, this, [&] {
        shown->append(Shown{rec.clockNs(), bar_->songNameTF()->stringValue(), bar_->songCurrentTimeTF()->stringValue(),
                            double(bar_->songSlider()->floatValue()) * engine->duration(),
                            bar_->songDurationTF()->stringValue() == TQPlayerVC::GetTime(qint64(engine->duration())),
                            bar_->playBtn()->shownImageName() == QLatin1String("icn_player_pause_normal"),
                            queue->currentPlayingIndex(), engine->status()});
    });
    queue->setPlaylistMode(TQPlayListModeSequence);
    queue->addSongs(c.entries, 0, true);
    bool ok = QTest::qWaitFor([&] { return engine->status() == TQPlayerStatusPlaying; }, 20000);
    if (ok && action == SeekToMiddle) {
        // A second and a half into the first track as the device has it.
        const qint64 at = rec.framesSoFar() + rate_ * 3 / 2;
        ok = QTest::qWaitFor([&] { return rec.framesSoFar() >= at; }, 20000);
        seekedAt_ = shown->size();
        const int w = bar_->songSlider()->width();
        click(bar_->songSlider(), QPoint(w / 2, bar_->songSlider()->height() / 2));
        // Where the click asks for; the bar shows it once the seek is taken.
        seekToS_ = double(w / 2) / double(w) * engine->duration();
    }
    if (ok && action == SlowSlice) {
        // The slice is asked for and held; what came before it is heard, then a second of silence.
        ok = QTest::qWaitFor([&] { return silentAfterSound(rec.recorded(), rate_); }, 30000);
        // The held request and those asked again on fresh connections meanwhile.
        slices_.clearFaults();
    }
    const qint64 ms = c.reference.size() / 4 * 1000 / rate_;
    ok = ok && QTest::qWaitFor([&] { return engine->status() == TQPlayerStatusStopped; }, int(ms) * 3 + 30000);
    disconnect(seen);
    *recorded = rec.stop(300);
    for (Shown &s : *shown)
        s.recFrame = rec.frameAt(s.recFrame);
    return ok;
}

void TestDeviceBar::barMovesWhenTheNextTrackIsHeard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sliceDelayMs");
    QTest::newRow("two streamed tracks") << int(Streamed) << 0;
    QTest::newRow("two streamed tracks, 400 ms a slice") << int(Streamed) << 400;
    QTest::newRow("two local files") << int(LocalCut) << 0;
}

// At a gapless change the title, the duration and the queue's current entry move together, as
// the next track's first frame is heard: not while the last second of the old one still plays.
void TestDeviceBar::barMovesWhenTheNextTrackIsHeard()
{
    QFETCH(int, kind);
    QFETCH(int, sliceDelayMs);
    const Case c = makeCase(kind);
    QVERIFY(!c.reference.isEmpty() && c.starts.size() == 2);
    slices_.setSliceDelayMs(sliceDelayMs);
    QList<Shown> shown;
    QByteArray recorded;
    QVERIFY(play(c, JustPlay, &shown, &recorded));
    const devicerec::Comparison r = compareHeard(recorded, c);
    QVERIFY2(r.found, qPrintable(r.describe(c.joins, 64)));
    // The first title shown while the first track plays, then the first state with another one.
    qsizetype first = -1, change = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (first < 0 && shown.at(i).pauseLook && !shown.at(i).title.isEmpty())
            first = i;
        else if (first >= 0 && shown.at(i).title != shown.at(first).title) {
            change = i;
            break;
        }
    }
    QVERIFY(first >= 0 && change > first);
    const Shown &s = shown.at(change);
    // Where the device stood in the second track at that moment (negative: still in the first).
    const double into = secondsInto(c, r, s.recFrame, 1);
    qInfo("%s: the bar named the next track %.3f s into it as the device had it", QTest::currentDataTag(), into);
    QVERIFY2(into >= -kEarlyS,
             qPrintable(QStringLiteral("the bar named the next track %1 s before it was heard").arg(-into)));
    QVERIFY2(into <= kLateS,
             qPrintable(QStringLiteral("the bar named the next track %1 s after it was heard").arg(into)));
    QCOMPARE(s.index, qint64(1));
    QCOMPARE(s.label, QStringLiteral("00:00"));
    // Until then the old track kept its own entry, and its time went on.
    for (qsizetype i = first; i < change; ++i)
        QCOMPARE(shown.at(i).index, qint64(0));
    QVERIFY(labelSeconds(shown.at(change - 1).label) > 0);
}

// Back from a short track while it is heard: the entry before it starts, from its start.
void TestDeviceBar::previousGoesBeforeTheHeardTrack()
{
    const Case c = makeCase(Streamed);
    QVERIFY(!c.reference.isEmpty());
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    devicerec::MonitorRecorder rec(rate_);
    QVERIFY(rec.start());
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // The second track (2.8 s) is shorter than what the player reads ahead of the device, with the
    // first one to follow it.
    queue->setPlaylistMode(TQPlayListModeRepeatAll);
    queue->addSongs(c.entries, 1, true);
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusPlaying, 20000);
    const qint64 at = rec.framesSoFar() + rate_ * 3 / 2;
    QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= at, 20000);
    const qint64 pressed = rec.framesSoFar();
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    click(bar_->preBtn());
    QTRY_COMPARE_WITH_TIMEOUT(queue->currentPlayingIndex(), qint64(0), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusPlaying, 20000);
    const qint64 heardAfter = rec.framesSoFar() + rate_;
    QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= heardAfter, 20000);
    vc_->stopPlayNow();
    queue->setPlaylistMode(TQPlayListModeSequence);
    const QByteArray after = rec.stop(100).mid(int(pressed * 4));
    // After the press the first track is heard from its start (its first half second in order).
    const devicerec::Comparison first = devicerec::compare(after, c.reference.left(int(c.starts.at(1) * 4)));
    bool fromStart = false;
    for (const devicerec::Run &run : first.runs)
        fromStart = fromStart || (run.refFrame <= 64 && run.frames >= rate_ / 2);
    QVERIFY2(fromStart, qPrintable(first.describe({}, 64)));
}

void TestDeviceBar::labelAndBarTurnWithTheHeardSeconds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("action");
    QTest::newRow("streamed") << int(Streamed) << int(JustPlay);
    QTest::newRow("streamed, seek to the middle") << int(Streamed) << int(SeekToMiddle);
    QTest::newRow("local files") << int(LocalCut) << int(JustPlay);
    QTest::newRow("local files, seek to the middle") << int(LocalCut) << int(SeekToMiddle);
}

// The time label and the seek bar show one position, and the label turns to each next second as
// the device has played it, also after a seek.
void TestDeviceBar::labelAndBarTurnWithTheHeardSeconds()
{
    QFETCH(int, kind);
    QFETCH(int, action);
    const Case c = makeCase(kind);
    QVERIFY(!c.reference.isEmpty());
    QList<Shown> shown;
    QByteArray recorded;
    QVERIFY(play(c, action, &shown, &recorded));
    // Judged on the first entry.
    const int entry = 0;
    const devicerec::Comparison r = compareHeard(recorded, c);
    QVERIFY2(r.found, qPrintable(r.describe(c.joins, 64)));
    qint64 before = -1;
    bool landed = seekedAt_ < 0;
    int turns = 0;
    double worstEarly = 0, worstLate = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Shown &s = shown.at(i);
        if (!s.pauseLook || !s.settled || s.title.isEmpty() || s.index != entry)
            continue;
        const qint64 label = labelSeconds(s.label);
        // One position: the label's whole seconds are where the bar's fill ends.
        QVERIFY2(label == qint64(std::floor(s.sliderSeconds + 1e-4)),
                 qPrintable(QStringLiteral("label %1 with the bar at %2 s").arg(s.label).arg(s.sliderSeconds)));
        // The seek's jump (to the next second, it may be) is no turn: the seconds it lands on
        // are judged from there. Until it lands (a slice to fetch on a busy machine) the old
        // position may still turn a second, which is not the landing either.
        if (!landed && i >= seekedAt_) {
            landed = s.sliderSeconds >= seekToS_ - 0.1;
            before = label;
            continue;
        }
        if (label == before)
            continue;
        // A turn to the next second.
        if (before >= 0 && label == before + 1) {
            const double into = secondsInto(c, r, s.recFrame, entry);
            worstEarly = std::max(worstEarly, double(label) - into);
            worstLate = std::max(worstLate, into - double(label));
            ++turns;
        }
        before = label;
    }
    qInfo("%s: %d turns, at most %.3f s before the device and %.3f s after it", QTest::currentDataTag(), turns,
          worstEarly, worstLate);
    QVERIFY(turns >= 1);
    QVERIFY2(worstEarly <= kEarlyS, qPrintable(QStringLiteral("the label turned %1 s early").arg(worstEarly)));
    QVERIFY2(worstLate <= kLateS, qPrintable(QStringLiteral("the label turned %1 s late").arg(worstLate)));
}

// A slice that does not come (asked again meanwhile, each ask held too): the sound stops once what
// came before it is heard, and the bar shows waiting at once (the pause images stay: a press
// pauses, nothing offers "play"), its time standing; once the slice is heard, playing again, at
// once too, and the time turns on from there.
void TestDeviceBar::lateSliceShowsAsWaiting()
{
    const Case c = makeCase(Streamed);
    QVERIFY(!c.reference.isEmpty());
    SliceFault held;
    held.holdTimes = 1000;
    slices_.setFault(streamedlinks::kTracks[0][1], kLateSlice, held);
    QList<Shown> shown;
    QByteArray recorded;
    QVERIFY(play(c, SlowSlice, &shown, &recorded));
    const devicerec::Comparison r = compareHeard(recorded, c);
    const QString report = r.describe(c.joins, kJoinRadius);
    QVERIFY2(r.found && r.lostAtStart == 0 && r.lostAtEnd == 0, qPrintable(report));
    // The silence where the late slice begins, nothing lost or stray around it.
    const qint64 join = c.joins.at(kLateSlice - 1);
    const devicerec::Break b = r.at(join, kJoinRadius);
    QVERIFY2(b.lost == 0 && b.stray == 0 && b.silence >= rate_, qPrintable(report));
    qsizetype back = 1;
    while (back < r.runs.size() && r.runs.at(back).refFrame < join - kJoinRadius)
        ++back;
    QVERIFY(back < r.runs.size());
    const qint64 quietFrom = r.runs.at(back - 1).recFrame + r.runs.at(back - 1).frames;
    const qint64 quietTo = r.runs.at(back).recFrame;

    // The first waiting look once it played, and the playing look after it.
    qsizetype played = -1, waiting = -1, resumed = -1;
    for (qsizetype i = 0; i < shown.size() && resumed < 0; ++i) {
        const Shown &s = shown.at(i);
        if (played < 0 && s.status == TQPlayerStatusPlaying && !s.title.isEmpty())
            played = i;
        else if (played >= 0 && waiting < 0 && s.status == TQPlayerStatusWaiting)
            waiting = i;
        else if (waiting >= 0 && s.status == TQPlayerStatusPlaying)
            resumed = i;
    }
    QVERIFY(played >= 0);
    auto seconds = [this](qint64 frames) { return double(frames) / rate_; };
    QVERIFY2(waiting >= 0 && shown.at(waiting).recFrame < quietTo,
             qPrintable(QStringLiteral("nothing said waiting through %1 s of waiting for a slice")
                            .arg(seconds(quietTo - quietFrom))));
    const double waitingAt = seconds(shown.at(waiting).recFrame - quietFrom);
    QVERIFY(resumed > waiting);
    const double resumedAt = seconds(shown.at(resumed).recFrame - quietTo);
    qInfo("the waiting look came %.3f s after the sound stopped, the playing look %.3f s after it came back "
          "(%.3f s of silence)",
          waitingAt, resumedAt, seconds(quietTo - quietFrom));
    QVERIFY2(waitingAt >= -kEarlyS && waitingAt <= kLateS,
             qPrintable(QStringLiteral("the waiting look came %1 s after the sound stopped").arg(waitingAt)));
    QVERIFY2(resumedAt >= -kEarlyS && resumedAt <= kLateS,
             qPrintable(QStringLiteral("the playing look came %1 s after the sound came back").arg(resumedAt)));
    // Meanwhile the button kept the pause images and the time stood where the sound stopped (the
    // bar's second, which goes on while waiting, may bring the seek bar up to there, not past).
    const Shown &still = shown.at(waiting);
    QCOMPARE(labelSeconds(still.label), qint64(seconds(join)));
    for (qsizetype i = waiting; i < resumed; ++i) {
        QVERIFY(shown.at(i).pauseLook);
        QCOMPARE(shown.at(i).label, still.label);
        QVERIFY2(shown.at(i).sliderSeconds <= seconds(join) + 0.05,
                 qPrintable(QStringLiteral("the seek bar at %1 s while the sound stood at %2 s")
                                .arg(shown.at(i).sliderSeconds)
                                .arg(seconds(join))));
    }
    // And went on from there.
    bool onwards = false;
    for (qsizetype i = resumed; i < shown.size() && !onwards; ++i)
        onwards = shown.at(i).index == 0 && labelSeconds(shown.at(i).label) == labelSeconds(still.label) + 1;
    QVERIFY(onwards);
}

CW_TEST_MAIN(TestDeviceBar)
#include "tst_device_bar.moc"
