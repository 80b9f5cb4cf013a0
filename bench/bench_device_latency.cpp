// Time from the play command to the first frame played by the real audio device (the sound
// server's clock of the output stream, not the bytes handed to it), for a streamed track on
// loopback with slice 0 cached and not, and for a local file. Needs the PulseAudio null sink.
#include "BenchReport.h"
#include "EventLoopWait.h"
#include "TestHome.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/QtAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {
// QTest::qWaitFor sleeps 10 ms between its looks and the main thread does nothing meanwhile:
// the in-process service, the replies and the controller would then only run in those gaps.
// Here the event loop runs all the time and the condition is looked at every millisecond.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    return cwtest::waitUntil(done, timeoutMs, 1, Qt::PreciseTimer);
}

void clearCache()
{
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
}

cwaudio::QtAudioQueue *deviceQueue(TQPlayerVC &vc)
{
    return dynamic_cast<cwaudio::QtAudioQueue *>(vc.player()->streamedRoad()->audioQueue()->outputQueue());
}

void stopAndSettle(TQPlayerVC &vc)
{
    vc.stopPlayNow();
    (void)QTest::qWaitFor([&] { return vc.player()->status() == TQPlayerStatusStopped; }, 5000);
    auto idle = std::make_shared<std::atomic<bool>>(false);
    vc.player()->streamedRoad()->audioQueue()->dispatch([idle] { *idle = true; });
    (void)QTest::qWaitFor([&] { return idle->load(); }, 5000);
    QTest::qWait(300); // the device stream is closed and the server idle again
}

// Starts `entry` and times it until the device plays its first frame on a new stream (not the
// one `before` had played `streams` of). -1 when it was not heard within 10 s.
double startedToHeardMs(TQPlayerVC &vc, const TQLocalMusicModelPtr &entry, cwaudio::QtAudioQueue *before,
                        quint64 streams)
{
    QElapsedTimer t;
    t.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry}, 0, true);
    const bool heard = waitUntil(
        [&] {
            cwaudio::QtAudioQueue *q = deviceQueue(vc);
            return q && (q != before || q->streamCount() != streams) && q->firstAudioFrame() >= 0
                   && q->heardFrames() > q->firstAudioFrame();
        },
        10000);
    return heard ? t.nsecsElapsed() / 1e6 : -1;
}

// -1 when nothing was heard within 10 s.
double firstHeardMs(TQPlayerVC &vc, const TQLocalMusicModelPtr &entry, bool cached)
{
    stopAndSettle(vc);
    if (!cached)
        clearCache();
    cwaudio::QtAudioQueue *before = deviceQueue(vc);
    const quint64 streams = before ? before->streamCount() : 0;
    return startedToHeardMs(vc, entry, before, streams);
}

// A user skip: `from` has played half a second at the device, then `to` is started (the old
// stream closes at once, a fresh one opens). -1 when `to` was not heard within 10 s.
double skipHeardMs(TQPlayerVC &vc, const TQLocalMusicModelPtr &from, const TQLocalMusicModelPtr &to)
{
    if (firstHeardMs(vc, from, true) < 0)
        return -1;
    cwaudio::QtAudioQueue *before = deviceQueue(vc);
    const qint64 halfSecond = before->firstAudioFrame() + before->format().sampleRate / 2;
    if (!waitUntil([&] { return before->heardFrames() > halfSecond; }, 5000))
        return -1;
    const quint64 streams = before->streamCount();
    return startedToHeardMs(vc, to, before, streams);
}

using cwbench::median;

void report(const char *what, const QList<double> &ms, int aim)
{
    // A run never heard counts as the worst of all.
    QList<double> sorted;
    int never = 0;
    for (double v : ms) {
        sorted << (v < 0 ? 1e9 : v);
        never += v < 0 ? 1 : 0;
        printf("  %s: %.1f ms\n", what, v);
    }
    const double worst = *std::max_element(sorted.begin(), sorted.end());
    const double m = median(sorted);
    printf("play to first frame heard at the device, %s: median %.1f ms, worst %.1f ms of %d, %d never heard in 10 s"
           " (aim < %d ms): %s\n",
           what, m, worst, int(ms.size()), never, aim, m < aim ? "met" : "MISSED");
    cwbench::rowBelow(
        QStringLiteral("play to first frame at the device, %1 (median)").arg(QLatin1String(what).trimmed()), m, aim,
        QStringLiteral("ms"));
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    TQApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") || cwaudio::AudioDevice::defaultNominalSampleRate() <= 0) {
        printf("bench_device_latency: skipped, no PulseAudio null sink (source scripts/pulse-null; cw_pulse_start)\n");
        return 0;
    }
    QDir().mkpath(TQAppConfig::streamCachePath());
    LocalService service;
    SliceServer slices(nullptr);
    if (!LocalServiceStack::start(service, slices)) {
        printf("local service did not start\n");
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "bench"}});
    TQUserManager::shared()->saveVolumn(1.0f);
    TQPlayerVC vc;

    auto track = std::make_shared<TQLocalMusicModel>();
    track->musicId = 3000000021; // 16-bit/44.1 kHz, slices of 3 s
    constexpr int kRuns = 7;
    QList<double> cold, warm;
    for (int i = 0; i < kRuns; ++i)
        cold << firstHeardMs(vc, track, false);
    for (int i = 0; i < kRuns; ++i)
        warm << firstHeardMs(vc, track, true);
    auto other = std::make_shared<TQLocalMusicModel>();
    other->musicId = 3000000022;
    (void)firstHeardMs(vc, other, true); // its slice 0 cached too
    QList<double> skips;
    for (int i = 0; i < kRuns; ++i)
        skips << skipHeardMs(vc, i % 2 ? other : track, i % 2 ? track : other);
    stopAndSettle(vc);
    report("streamed, slice 0 not cached", cold, 300);
    report("streamed, slice 0 cached    ", warm, 100);
    report("skip mid-track, cached      ", skips, 100);
    return 0;
}
