// Silence the device plays inside two streamed tracks (0.93 s slices) when every slice reply
// comes 400 ms after its request: the sink's monitor recorded and compared frame by frame.
// Needs the PulseAudio null sink.
#include "BenchReport.h"
#include "TestHome.h"
#include "helper_DeviceRecording.h"
#include "helper_StreamedLinks.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kDelayMs = 400;
constexpr int kRuns = 3;
}

// Plays the streamed tracks kRuns times through the real player into the sink, compares each
// monitor recording with the reference and reports the worst run. Exits 0 when skipped or
// measured, even if the aim was missed, and 1 when the setup or a run failed.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    QApplication app(argc, argv);
    const QString unavailable = devicerec::unavailableReason();
    const int rate = int(cwaudio::AudioDevice::defaultNominalSampleRate());
    // The comparison is frame by frame against 44.1 kHz material, so a sink at another rate is
    // skipped. No result row is written then.
    if (!unavailable.isEmpty() || rate != 44100) {
        printf("bench_stream_gaps: skipped, %s\n",
               unavailable.isEmpty() ? "the sink is not at 44.1 kHz" : qPrintable(unavailable));
        return 0;
    }
    QTemporaryDir dir;
    const QString fixtures = streamedlinks::shortSliceFixtures(dir.path());
    LocalService service;
    SliceServer slices(nullptr);
    // The order matters: the routes are installed only once the service has started and the slice
    // server listens, and installing 0 of them counts as a failure.
    if (fixtures.isEmpty() || !service.start(0, fixtures) || !slices.listen()
        || SliceRoutes::install(service, slices) == 0) {
        printf("local service did not start\n");
        return 1;
    }
    slices.setSliceDelayMs(kDelayMs);
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "bench"}});
    // Full volume and no mute keep the recorded samples comparable with the reference.
    TQUserManager::shared()->saveVolumn(1.0f);
    TQUserManager::shared()->saveMute(false);
    TQPlayListInstance::sharedInstance()->setPlaylistMode(TQPlayListModeSequence);
    TQPlayerVC vc;
    const streamedlinks::Case c = streamedlinks::streamedCase(slices);
    if (c.reference.isEmpty()) {
        printf("the short-slice tracks are missing\n");
        return 1;
    }

    qint64 worst = 0;
    bool measured = true;
    for (int run = 0; run < kRuns; ++run) {
        // Slices left from the run before would be read from disk without the 400 ms delay, so
        // each run starts with an empty cache. Clearing the hits limits the asked-once check to
        // this run.
        QDir(TQAppConfig::streamCachePath()).removeRecursively();
        QDir().mkpath(TQAppConfig::streamCachePath());
        slices.clearHits();
        // Recording starts before the tracks are queued, so that their first frames are captured
        // too.
        devicerec::MonitorRecorder rec(rate);
        if (!rec.start()) {
            measured = false;
            break;
        }
        TQPlayListInstance::sharedInstance()->addSongs(c.entries, 0, true);
        const bool started = QTest::qWaitFor([&] { return vc.player()->status() == TQPlayerStatusPlaying; }, 20000);
        // Stopped is awaited only after Playing has been seen; otherwise the idle player's state
        // before the start could pass for the end.
        const bool ended = started
                           && QTest::qWaitFor([&] { return vc.player()->status() == TQPlayerStatusStopped; }, 60000);
        const devicerec::Comparison r = devicerec::compare(rec.stop(500), c.reference);
        vc.stopPlayNow();
        if (!ended || !r.found) {
            measured = false;
            break;
        }
        qint64 silence = 0, lost = 0;
        for (const devicerec::Break &b : r.breaks) {
            silence += b.silence;
            // Negative counts are repeated frames. Taking the size keeps them from cancelling
            // losses: breaks of 100 and -100 add up to 200, not 0.
            lost += b.lost < 0 ? -b.lost : b.lost;
        }
        printf("run %d: %s\n", run + 1, qPrintable(r.describe(c.joins, 64)));
        printf("run %d: %lld frames of silence inserted, %lld lost or repeated, %lld lost at the end; %s\n", run + 1,
               static_cast<long long>(silence), static_cast<long long>(lost), static_cast<long long>(r.lostAtEnd),
               qPrintable(streamedlinks::askedOnce(slices).isEmpty() ? QStringLiteral("every slice asked for once")
                                                                     : streamedlinks::askedOnce(slices)));
        // Silence of 300 frames, 100 lost and 20 missing at the end make 420 for the run.
        worst = qMax(worst, silence + lost + r.lostAtEnd);
    }
    // One failed run discards the figures of the runs before it.
    if (!measured) {
        cwbench::row(QStringLiteral("frames of silence inserted, 400 ms a slice (worst of %1)").arg(kRuns),
                     QStringLiteral("0"), QStringLiteral("not measured"), cwbench::Aim::Missed);
        return 1;
    }
    cwbench::row(QStringLiteral("frames of silence inserted, 400 ms a slice (worst of %1)").arg(kRuns),
                 QStringLiteral("0"), QString::number(worst), worst == 0 ? cwbench::Aim::Met : cwbench::Aim::Missed);
    return 0;
}
