// Time from play to the first PCM frame at the sink for a streamed track on loopback (slice 0
// cached and not), and CPU use while a track streams in real time.
#include "TestHome.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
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

double firstFrameMs(TQPlayerVC &vc, qint64 musicId)
{
    vc.stopPlayNow();
    QTest::qWait(50);
    if (cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last())
        q->clearRecorded();
    QElapsedTimer t;
    t.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry(musicId)}, 0, true);
    while (recordedBytes() == 0 && t.elapsed() < 10000)
        QTest::qWait(1);
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    QApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::streamCachePath());
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    LocalService service;
    SliceServer slices(nullptr);
    if (!service.start(0) || !slices.listen() || SliceRoutes::install(service, slices) == 0) {
        printf("local service did not start\n");
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "bench"}});
    TQPlayerVC vc;

    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
    const double cold = firstFrameMs(vc, 3000000001);
    const double warm = firstFrameMs(vc, 3000000001);
    printf("play to first PCM frame, slice 0 not cached: %.1f ms (aim < 300)\n", cold);
    printf("play to first PCM frame, slice 0 cached:     %.1f ms (aim < 100)\n", warm);

    vc.stopPlayNow();
    QTest::qWait(100);
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    const std::clock_t c0 = std::clock();
    QElapsedTimer wall;
    wall.start();
    TQPlayListInstance::sharedInstance()->addSongs({entry(3000000002)}, 0, true);
    QTest::qWait(8000);
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    printf("CPU while streaming (whole process, incl. the in-process service): %.2f %% of one core over %.1f s (aim < 2 %%)\n",
           100.0 * cpu / (wall.elapsed() / 1000.0), wall.elapsed() / 1000.0);
    vc.stopPlayNow();
    return 0;
}
