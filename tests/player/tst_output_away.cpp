// The output without its device (no sound server, or it has gone), through the null output's
// fault switch: both roads wait without spinning and show the waiting status, go on from where
// they stopped once the device is back, and stop at once when asked while they wait.
#include "QueuedSpy.h"
#include "QuietLines.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"
#include "helper_playback_pcm.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQFFmpeg.h"
#include "player/TQLocalFileRoad.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using cwaudio::NullAudioQueue;

Q_DECLARE_METATYPE(quint64)

namespace {
constexpr qint64 kAria = 3000000001; // 4 slices of 286720 frames at 96 kHz
constexpr qint64 kAriaSeed = 700001;
constexpr qint64 kSliceFrames = 70 * 4096;
const QLatin1String kPauseImage("icn_player_pause_normal");
const QLatin1String kPlayImage("icn_player_play_normal");

// The streamed road's player starting a slice, from any thread.
std::atomic<int> g_playerStates{0};
QtMessageHandler g_previous = nullptr;
void countPlayerStates(QtMsgType type, const QMessageLogContext &context, const QString &m)
{
    if (m.startsWith(QLatin1String("TQStreamedRoad  state = ")))
        ++g_playerStates;
    g_previous(type, context, m);
}

QList<quint64> statuses(const cwtest::QueuedSpy &spy)
{
    QList<quint64> out;
    for (const auto &args : spy)
        out << args.at(0).value<quint64>();
    return out;
}

QByteArray recorded()
{
    NullAudioQueue *q = NullAudioQueue::last();
    return q ? q->recorded() : QByteArray();
}
} // namespace

class TestOutputAway : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_previous = qInstallMessageHandler(countPlayerStates);
        qRegisterMetaType<quint64>("quint64");
    }
    void cleanup() { NullAudioQueue::setDeviceAway(false); }
    void streamedTrackWaitsForTheDevice();
    void localFileWaitsForTheDevice();
    void localStopWhileWaiting();

private:
    // Null queues that play in real time at 44.1 kHz, until what this returns goes.
    static auto realTimeDevice(bool record)
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime, record);
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
        return qScopeGuard([] { cwaudio::AudioDevice::setNominalSampleRateOverride(0); });
    }
    // A FLAC file of the counter, at 44.1 kHz; empty when it could not be written.
    QString counterFile(const QString &name, qint64 frames) const
    {
        fixtures::Spec s;
        s.frames = frames;
        s.signal = fixtures::counter();
        const QString path = dir_.filePath(name);
        return fixtures::writeAudio(path, s) ? path : QString();
    }

    QTemporaryDir dir_{cwtest::testHome() + QStringLiteral("/away-XXXXXX")};
    // The road's state lines are counted.
    cwtest::QuietLines playerLines_{QByteArrayList{"cw.player"}};
};

// Play pressed while the device is away: the track waits (the waiting status and look, nothing
// played) without starting its player again; a pause and a play meanwhile show as such; once the
// device is back the whole track plays from its first frame.
void TestOutputAway::streamedTrackWaitsForTheDevice()
{
    NullAudioQueue::install(NullAudioQueue::Clock::Virtual, true);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    const auto rate = qScopeGuard([] { cwaudio::AudioDevice::setNominalSampleRateOverride(0); });
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    LocalService service;
    SliceServer slices{nullptr};
    QVERIFY(LocalServiceStack::start(service, slices));
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-away"}, {"userName", "tester"}});
    TQPlayerVC vc;
    QXAudioEngine *engine = vc.player();
    cwtest::QueuedSpy spy(engine, &QXAudioEngine::statusChanged);

    NullAudioQueue::setDeviceAway(true);
    const int statesBefore = g_playerStates.load();
    auto entry = std::make_shared<TQLocalMusicModel>();
    entry->musicId = kAria;
    TQPlayListInstance::sharedInstance()->addSongs({entry}, 0, true);
    cwaudio::AudioFilePlayer *player = engine->streamedRoad()->audioQueue();
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusWaiting && player->waitsForDevice(), 10000);
    QTRY_VERIFY(vc.bar().playNormalImage == kPauseImage);
    QCOMPARE(vc.bar().currentTime, QStringLiteral("00:00"));
    // Every slice fetched meanwhile, and what the player was given all waiting at the output: a
    // road that started its player again and again would have done so many times by now.
    const QStringList files = engine->streamedRoad()->playlist();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(files.cbegin(), files.cend(),
                                         [](const QString &f) { return QFile::exists(f); }),
                             20000);
    QTRY_VERIFY(NullAudioQueue::last() && NullAudioQueue::last()->caughtUp());
    QCOMPARE(engine->status(), quint64(TQPlayerStatusWaiting));
    QCOMPARE(g_playerStates.load() - statesBefore, 1);
    QVERIFY(recorded().isEmpty());

    // The bar's button while it waits: a pause, then the wait again.
    vc.pressed();
    QTRY_COMPARE(engine->status(), quint64(TQPlayerStatusPaused));
    QTRY_VERIFY(vc.bar().playNormalImage == kPlayImage);
    vc.pressed();
    QTRY_COMPARE(engine->status(), quint64(TQPlayerStatusWaiting));
    QTRY_VERIFY(vc.bar().playNormalImage == kPauseImage);

    NullAudioQueue::setDeviceAway(false);
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 4 * kSliceFrames, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->status(), quint64(TQPlayerStatusStopped), 10000);
    const QByteArray pcm = recorded();
    QCOMPARE(qint64(pcm.size() / 4), 4 * kSliceFrames);
    QCOMPARE(pbtest::firstMismatch(pcm, kAriaSeed, 0), qint64(-1));
    const QList<quint64> seen = statuses(spy);
    const qsizetype back = seen.indexOf(TQPlayerStatusPlaying, seen.lastIndexOf(TQPlayerStatusWaiting));
    QVERIFY2(back > 0, qPrintable(QString::number(seen.size())));
}

// The device goes away in the middle of a local file (well before its decoded end) and comes back:
// the file waits (the waiting status), nothing is played meanwhile, and then it plays on to its
// end with every frame once.
void TestOutputAway::localFileWaitsForTheDevice()
{
    const auto rate = realTimeDevice(true);
    const qint64 frames = 44100 * 4;
    const QString path = counterFile(QStringLiteral("four.flac"), frames);
    QVERIFY(!path.isEmpty());
    TQLocalFileRoad engine;
    cwtest::QueuedSpy spy(&engine, &TQLocalFileRoad::statusChanged);
    engine.prepareToPlayDSD(path);
    engine.playDSD();
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 44100 / 2, 10000);
    NullAudioQueue::setDeviceAway(true);
    QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusWaiting));
    // Once the output has looked at its queue with the device away, nothing more is played.
    QTRY_VERIFY(NullAudioQueue::last()->caughtUp());
    const qsizetype heard = recorded().size();
    QVERIFY(heard / 4 < frames);
    QCOMPARE(engine.status(), quint64(TQPlayerStatusWaiting));
    QCOMPARE(recorded().size(), heard);
    NullAudioQueue::setDeviceAway(false);
    QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusStopped), 10000);
    const QByteArray pcm = recorded();
    QCOMPARE(qint64(pcm.size() / 4), frames);
    for (qint64 n = 0; n < frames; ++n) {
        const auto *f = reinterpret_cast<const qint16 *>(pcm.constData()) + 2 * n;
        if (f[0] != fixtures::counterValue(n, 0) || f[1] != fixtures::counterValue(n, 1))
            QFAIL(qPrintable(QStringLiteral("frame %1 is not the file's").arg(n)));
    }
    const QList<quint64> seen = statuses(spy);
    const qsizetype waiting = seen.indexOf(TQPlayerStatusWaiting, seen.indexOf(TQPlayerStatusPlaying));
    QVERIFY(waiting > 0 && seen.indexOf(TQPlayerStatusPlaying, waiting) > waiting);
}

// Asked to stop while the device is away and the output holds every buffer: the worker ends.
void TestOutputAway::localStopWhileWaiting()
{
    const auto rate = realTimeDevice(false);
    const QString path = counterFile(QStringLiteral("ten.flac"), 44100 * 10);
    QVERIFY(!path.isEmpty());
    NullAudioQueue::setDeviceAway(true);
    TQLocalFileRoad engine;
    engine.prepareToPlayDSD(path);
    engine.playDSD();
    QTRY_VERIFY_WITH_TIMEOUT(engine.status() == TQPlayerStatusWaiting && engine.ffmpegQueue()
                                 && engine.ffmpegQueue()->freeBufferCount() == 0,
                             10000);
    engine.playStop();
    QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusStopped));
    QTRY_VERIFY(!engine.started());
}

CW_TEST_MAIN(TestOutputAway)
#include "tst_output_away.moc"
