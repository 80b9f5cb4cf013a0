// Time from play to the first PCM frame at the sink for a streamed track on loopback (slice 0
// cached and not), and CPU use while a track streams in real time.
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
#include <QTest>
#include <algorithm>
#include <ctime>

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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// CPU of the whole process (the in-process service included) while a track streams in real time.
double cpuPercentWhileStreaming(TQPlayerVC &vc, qint64 musicId, int ms)
{
    vc.stopPlayNow();
    QTest::qWait(100);
    const std::clock_t c0 = std::clock();
    QElapsedTimer wall;
    wall.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry(musicId)}, 0, true);
    QTest::qWait(ms);
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    const double percent = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
    vc.stopPlayNow();
    return percent;
}
} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    TQApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::streamCachePath());
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    LocalService service;
    SliceServer slices(nullptr);
    if (!LocalServiceStack::start(service, slices)) {
        printf("local service did not start\n");
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "bench"}});
    TQPlayerVC vc;

    constexpr qint64 kTrack = 3000000001; // 96 kHz, 24 bit, slices of about 3 s
    constexpr int kRuns = 7;
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
    // Each series of runs, with how often slice 0 came from the slice server meanwhile.
    auto series = [&](bool cached) {
        QTest::qWait(200);
        slices.clearHits();
        QList<double> ms;
        for (int i = 0; i < kRuns; ++i)
            ms << firstFrameMs(vc, kTrack, cached);
        const QList<SliceServer::Hit> hits = slices.hits();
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
    cwbench::rowBelow(QStringLiteral("play to first PCM frame, not cached (median)"), median(cold), 300, QStringLiteral("ms"));
    cwbench::rowBelow(QStringLiteral("play to first PCM frame, cached (median)"), median(warm), 100, QStringLiteral("ms"));

    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    clearCache();
    const double downloading = cpuPercentWhileStreaming(vc, kTrack, 8000);
    const double fromCache = cpuPercentWhileStreaming(vc, kTrack, 8000);
    printf("CPU while streaming in real time, slices downloading (process incl. service): %.2f %% of one core (aim < 2 %%)\n",
           downloading);
    printf("CPU while streaming in real time, slices cached:                              %.2f %% of one core (aim < 2 %%)\n",
           fromCache);
    cwbench::rowBelow(QStringLiteral("CPU streaming in real time, downloading"), downloading, 2, QStringLiteral("% of a core"), 2);
    cwbench::rowBelow(QStringLiteral("CPU streaming in real time, cached"), fromCache, 2, QStringLiteral("% of a core"), 2);
    return 0;
}
