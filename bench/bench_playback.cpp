// Time from play to the first PCM frame at the sink for a streamed track on loopback (slice 0
// cached and not), and CPU use while a track streams in real time. The CPU is the player's own:
// for it the service runs as the localservice program, a process of its own.
#include "BenchReport.h"
#include "TestHome.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {
TQLocalMusicModelPtr entry(qint64 musicId)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    return m;
}

qint64 recordedBytes()
{
    cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last();
    return q ? q->recorded().size() : 0;
}

void clearCache()
{
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
}

double firstFrameMs(TQPlayerVC &vc, qint64 musicId, bool cached)
{
    vc.stopPlayNow();
    QTest::qWait(50);
    if (!cached)
        clearCache();
    if (cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last())
        q->clearRecorded();
    QElapsedTimer t;
    t.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry(musicId)}, 0, true);
    while (recordedBytes() == 0 && t.elapsed() < 10000)
        QTest::qWait(1);
    return t.nsecsElapsed() / 1e6;
}

using cwbench::median;

// CPU time of another process in seconds, from /proc.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return f.size() > 13 ? double(f.at(11).toLong() + f.at(12).toLong()) / double(sysconf(_SC_CLK_TCK)) : 0;
}

struct StreamingCpu
{
    double player = 0;  // % of one core, this process
    double service = 0; // % of one core, the service's process
};

// CPU of this process and of the service's while a track streams in real time.
StreamingCpu cpuWhileStreaming(TQPlayerVC &vc, qint64 musicId, int ms, qint64 servicePid)
{
    vc.stopPlayNow();
    QTest::qWait(100);
    const std::clock_t c0 = std::clock();
    const double s0 = processCpuSeconds(servicePid);
    QElapsedTimer wall;
    wall.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry(musicId)}, 0, true);
    QTest::qWait(ms);
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    const double service = processCpuSeconds(servicePid) - s0;
    vc.stopPlayNow();
    return {100.0 * cpu / seconds, 100.0 * service / seconds};
}

// The localservice program on a free port; its port, or 0 when it did not start.
quint16 startServiceProgram(QProcess &program)
{
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(CW_LOCALSERVICE_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0")});
    if (!program.waitForStarted(10000))
        return 0;
    while (!program.canReadLine() && program.waitForReadyRead(10000)) {
    }
    return quint16(program.readLine().trimmed().toUInt());
}

} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    TQApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::streamCachePath());
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    // In this process for the first-frame figures; gone before the CPU is counted.
    auto service = std::make_unique<LocalService>();
    auto slices = std::make_unique<SliceServer>(nullptr);
    if (!LocalServiceStack::start(*service, *slices)) {
        printf("local service did not start\n");
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service->baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "bench"}});
    TQPlayerVC vc;

    constexpr qint64 kTrack = 3000000001; // 96 kHz, 24 bit, slices of about 3 s
    constexpr int kRuns = 7;
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
    // Each series of runs, with how often slice 0 came from the slice server meanwhile.
    auto series = [&](bool cached) {
        QTest::qWait(200);
        slices->clearHits();
        QList<double> ms;
        for (int i = 0; i < kRuns; ++i)
            ms << firstFrameMs(vc, kTrack, cached);
        const QList<SliceServer::Hit> hits = slices->hits();
        printf("slice 0 fetched during the %s runs: %d times\n", cached ? "cached" : "uncached",
               int(std::count_if(hits.begin(), hits.end(), [](const SliceServer::Hit &h) { return h.slice == 0; })));
        return ms;
    };
    const QList<double> cold = series(false);
    const QList<double> warm = series(true);
    printf("play to first PCM frame, slice 0 not cached: median %.1f ms, worst %.1f ms of %d (aim < 300)\n",
           median(cold), *std::max_element(cold.begin(), cold.end()), kRuns);
    printf("play to first PCM frame, slice 0 cached:     median %.1f ms, worst %.1f ms of %d (aim < 100)\n",
           median(warm), *std::max_element(warm.begin(), warm.end()), kRuns);
    cwbench::rowBelow(QStringLiteral("play to first PCM frame, not cached (median)"), median(cold), 300,
                      QStringLiteral("ms"));
    cwbench::rowBelow(QStringLiteral("play to first PCM frame, cached (median)"), median(warm), 100,
                      QStringLiteral("ms"));

    // The player against the service in a process of its own, so that this process's CPU is the
    // player's: the in-process service and slice server are closed first.
    service->stop();
    slices.reset();
    service.reset();
    QProcess program;
    const quint16 port = startServiceProgram(program);
    if (!port) {
        printf("the localservice program did not start\n");
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(QStringLiteral("http://127.0.0.1:%1/").arg(port),
                                                      QStringLiteral("APIBaseURL"));
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    clearCache();
    const StreamingCpu downloading = cpuWhileStreaming(vc, kTrack, 8000, program.processId());
    const StreamingCpu fromCache = cpuWhileStreaming(vc, kTrack, 8000, program.processId());
    program.terminate();
    program.waitForFinished(5000);
    printf("CPU while streaming in real time, slices downloading: player %.2f %% of one core (aim < 2 %%), the "
           "service's"
           " process %.2f %%\n",
           downloading.player, downloading.service);
    printf("CPU while streaming in real time, slices cached:      player %.2f %% of one core (aim < 2 %%), the "
           "service's"
           " process %.2f %%\n",
           fromCache.player, fromCache.service);
    cwbench::rowBelow(QStringLiteral("player CPU streaming in real time, downloading"), downloading.player, 2,
                      QStringLiteral("% of a core"), 2);
    cwbench::rowBelow(QStringLiteral("player CPU streaming in real time, cached"), fromCache.player, 2,
                      QStringLiteral("% of a core"), 2);
    return 0;
}
