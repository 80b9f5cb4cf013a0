// The sound server as a desktop has it: not there yet when play is pressed, and going away in
// the middle of a track and coming back. The test's own PulseAudio daemon is started, stopped and
// started again; the player reaches it at an address the test opens once the monitor is being
// recorded, and what the null sink plays is compared frame by frame with the tracks.
#include "DeviceSkip.h"
#include "QuietLines.h"
#include "TestHome.h"
#include "helper_DeviceCases.h"
#include "helper_DeviceRecording.h"
#include "helper_SoundServer.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioQueue.h"
#include "platform/audio/QtAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <mutex>

using namespace devicecases;

namespace {
constexpr int kRate = 44100; // the daemon's null sink
const QLatin1String kPauseImage("icn_player_pause_normal");

// Log lines of any thread that contain one of a few texts, counted.
struct LogCount
{
    std::atomic<int> noServer{0}, gone{0}, back{0}, playerStates{0};
};
LogCount g_log;
QtMessageHandler g_previous = nullptr;
void countLines(QtMsgType type, const QMessageLogContext &context, const QString &m)
{
    if (m.startsWith(QLatin1String("audio output: no sound server")))
        ++g_log.noServer;
    else if (m.startsWith(QLatin1String("audio output: the sound server has gone")))
        ++g_log.gone;
    else if (m.startsWith(QLatin1String("audio output: the sound server is there again")))
        ++g_log.back;
    else if (m.startsWith(QLatin1String("TQStreamedRoad  state = ")))
        ++g_log.playerStates;
    g_previous(type, context, m);
}

// A break in what the recorder heard that our output did not make: nothing stray and nothing heard
// twice, and silence only where our output gave none (`ourSilence`: the frames of silence it gave
// between frames of audio). On a loaded machine the sound server or the recorder loses or holds
// up frames now and then; that is theirs, and only reported.
bool notOurs(const devicerec::Break &b, qint64 ourSilence)
{
    const bool theirs = b.stray == 0 && b.lost >= 0 && (b.silence == 0 || ourSilence == 0);
    if (theirs && (b.lost > 0 || b.silence > 0))
        qInfo("the break @%lld (lost %lld, silence %lld) is the sound server's or the recorder's",
              static_cast<long long>(b.refFrame), static_cast<long long>(b.lost), static_cast<long long>(b.silence));
    return theirs;
}

// The largest sample of a frame, either channel.
int peak(const QByteArray &pcm, qint64 frame)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData()) + frame * 2;
    return std::max(std::abs(int(s[0])), std::abs(int(s[1])));
}
} // namespace

class TestSoundServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void playPressedWithNoServer();
    void serverGoesAndComesBack();

private:
    cwaudio::AudioFilePlayer *filePlayer() const { return vc_->player()->streamedRoad()->audioQueue(); }
    // Starts the queue's two streamed tracks and records their statuses.
    void play(const Case &c, QList<quint64> *statuses);

    QString skipReason_;
    QTemporaryDir dir_;
    std::unique_ptr<soundserver::SoundServer> server_;
    LocalService service_;
    SliceServer slices_{nullptr};
    std::unique_ptr<TQPlayerVC> vc_;
    QMetaObject::Connection seen_;
    // The road's state lines are counted.
    cwtest::QuietLines playerLines_{QByteArrayList{"cw.player"}};
};

void TestSoundServer::initTestCase()
{
    skipReason_ = soundserver::SoundServer::unavailableReason();
    CW_SKIP_WITHOUT_DEVICE(skipReason_);
    server_ = std::make_unique<soundserver::SoundServer>(dir_.path());
    // Before anything asks for the device: the player knows the server only at this address.
    qputenv("PULSE_SERVER", server_->playerAddress().toUtf8());
    g_previous = qInstallMessageHandler(countLines);
    cwaudio::AudioQueue::setFactory({});
    QVERIFY(startStreamedService(service_, slices_, dir_.path()));
    vc_ = std::make_unique<TQPlayerVC>();
}

void TestSoundServer::cleanup()
{
    disconnect(seen_);
    if (!vc_)
        return;
    vc_->stopPlayNow();
    QTRY_VERIFY(vc_->player()->status() == TQPlayerStatusStopped);
}

void TestSoundServer::play(const Case &c, QList<quint64> *statuses)
{
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    seen_ = connect(vc_->player(), &QXAudioEngine::statusChanged, this, [statuses](quint64 s) { *statuses << s; });
    TQPlayListInstance::sharedInstance()->addSongs(c.entries, 0, true);
}

// Play pressed with nothing at the server's address: the track waits, without spinning, and the
// bar shows the waiting look (the pause images, the time at its start). Once the server is there
// the track plays from its first frame to its end, with nothing lost on our side.
void TestSoundServer::playPressedWithNoServer()
{
    const Case c = streamedCase(slices_);
    QVERIFY(!c.reference.isEmpty());
    QList<quint64> statuses;
    play(c, &statuses);
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusWaiting && filePlayer()->waitsForDevice(), 20000);
    QTRY_VERIFY(vc_->bar().playNormalImage == kPauseImage);
    QCOMPARE(vc_->bar().currentTime, QStringLiteral("00:00"));
    // The whole first track fetched meanwhile: a road that starts its player again and again would
    // have done so thousands of times by now.
    const QStringList sliceFiles = vc_->player()->streamedRoad()->playlist();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(sliceFiles.cbegin(), sliceFiles.cend(),
                                         [](const QString &f) { return QFile::exists(f); }),
                             20000);
    QCOMPARE(vc_->player()->status(), quint64(TQPlayerStatusWaiting));
    QVERIFY2(g_log.playerStates.load() <= 2, qPrintable(QString::number(g_log.playerStates.load())));
    QVERIFY2(statuses.size() <= 3, qPrintable(QString::number(statuses.size())));
    QCOMPARE(g_log.noServer.load(), 1);

    QVERIFY2(server_->start(), qPrintable(server_->log()));
    devicerec::MonitorRecorder rec(kRate, server_->recorderAddress());
    QVERIFY2(rec.start(), "parec did not start recording the monitor");
    QVERIFY(server_->open());
    const qint64 silenceBefore = cwaudio::AudioQueue::framesOfSilenceWhilePlaying();
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusPlaying, 10000);
    const qint64 ms = c.reference.size() / 4 * 1000 / kRate;
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusStopped, int(ms) * 3 + 30000);
    const qint64 ourSilence = cwaudio::AudioQueue::framesOfSilenceWhilePlaying() - silenceBefore;
    const devicerec::Comparison r = compareHeard(rec.stop(300), c);
    const QString report = r.describe(c.joins, 64);
    qInfo("%s", qPrintable(report));
    QVERIFY2(r.found && r.lostAtStart == 0 && r.lostAtEnd == 0, qPrintable(report));
    for (const devicerec::Break &b : r.breaks)
        QVERIFY2(notOurs(b, ourSilence), qPrintable(report));
    QCOMPARE(g_log.back.load(), 1);
    QCOMPARE(g_log.gone.load(), 0);
}

// The server ends in the middle of the first track and starts again: the track waits (the bar in
// its waiting look), and once the server is back it plays on from where the sound stopped, faded
// in, on one new stream, to its end; the log says once that the server went and once that it came.
void TestSoundServer::serverGoesAndComesBack()
{
    const Case c = streamedCase(slices_);
    QVERIFY(!c.reference.isEmpty());
    if (!server_->isRunning()) {
        QVERIFY2(server_->start(), qPrintable(server_->log()));
        QVERIFY(server_->open());
    }
    const int goneBefore = g_log.gone.load(), backBefore = g_log.back.load();
    devicerec::MonitorRecorder before(kRate, server_->recorderAddress());
    QVERIFY2(before.start(), "parec did not start recording the monitor");
    QList<quint64> statuses;
    play(c, &statuses);
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusPlaying, 20000);
    // A second and a half into the track as the device has played it.
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->progress() >= 1.5, 20000);
    auto *queue = dynamic_cast<cwaudio::QtAudioQueue *>(filePlayer()->outputQueue());
    QVERIFY(queue);
    const quint64 streams = queue->streamCount();
    server_->stop();
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusWaiting && filePlayer()->waitsForDevice(), 10000);
    QTRY_VERIFY(vc_->bar().playNormalImage == kPauseImage);
    const QByteArray first = before.stop(0, 0);
    QCOMPARE(g_log.gone.load(), goneBefore + 1);

    QVERIFY2(server_->start(), qPrintable(server_->log()));
    const qint64 silenceBefore = cwaudio::AudioQueue::framesOfSilenceWhilePlaying();
    devicerec::MonitorRecorder after(kRate, server_->recorderAddress());
    QVERIFY2(after.start(), "parec did not start recording the monitor");
    QVERIFY(server_->open());
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusPlaying, 10000);
    QCOMPARE(queue->streamCount(), streams + 1);
    const qint64 ms = c.reference.size() / 4 * 1000 / kRate;
    QTRY_VERIFY_WITH_TIMEOUT(vc_->player()->status() == TQPlayerStatusStopped, int(ms) * 3 + 30000);
    const qint64 ourSilence = cwaudio::AudioQueue::framesOfSilenceWhilePlaying() - silenceBefore;
    const QByteArray second = after.stop(300);
    QCOMPARE(g_log.gone.load(), goneBefore + 1);
    QCOMPARE(g_log.back.load(), backBefore + 1);

    const devicerec::Comparison a = compareHeard(first, c), b = compareHeard(second, c);
    const QString report =
        QStringLiteral("before: %1\nafter: %2").arg(a.describe(c.joins, 64), b.describe(c.joins, 64));
    qInfo("%s", qPrintable(report));
    QVERIFY2(a.found && b.found && !a.runs.isEmpty() && !b.runs.isEmpty(), qPrintable(report));
    const qint64 stopped = a.runs.last().refFrame + a.runs.last().frames;
    // The fade: from the first sound on, each frame within the rise of the fade, up to the first
    // frame heard as it is.
    const qint64 fade = qint64(kRate) * cwaudio::QtAudioQueue::kFadeInMs / 1000;
    const qint64 firstExact = b.runs.first().recFrame;
    qint64 firstSound = 0;
    while (firstSound < firstExact && peak(second, firstSound) == 0)
        ++firstSound;
    QVERIFY2(firstExact - firstSound <= fade, qPrintable(report));
    for (qint64 f = firstSound; f < firstExact; ++f)
        QVERIFY2(peak(second, f) <= 32768 * (f - firstSound + 2) / fade,
                 qPrintable(QStringLiteral("frame %1 of the fade: %2").arg(f - firstSound).arg(peak(second, f))));
    // It goes on where it stopped: what the device had not played is played, no more and no less,
    // give or take what the recorder caught of the server's last moments.
    const qint64 resumed = b.runs.first().refFrame - fade;
    qInfo("stopped at frame %lld of the tracks, resumed at %lld (%lld ms apart)", static_cast<long long>(stopped),
          static_cast<long long>(resumed), static_cast<long long>((resumed - stopped) * 1000 / kRate));
    QVERIFY2(qAbs(resumed - stopped) <= kRate / 10, qPrintable(report));
    // And to the end, with nothing lost or heard twice on our side.
    QVERIFY2(b.lostAtEnd == 0, qPrintable(report));
    for (const devicerec::Break &br : b.breaks)
        QVERIFY2(notOurs(br, ourSilence), qPrintable(report));
    // The bar waited: playing, waiting while the server was away, playing again, stopped.
    const qsizetype playing = statuses.indexOf(TQPlayerStatusPlaying);
    const qsizetype waiting = statuses.indexOf(TQPlayerStatusWaiting, playing);
    QVERIFY(playing >= 0 && waiting > playing && statuses.indexOf(TQPlayerStatusPlaying, waiting) > waiting);
}

CW_TEST_MAIN(TestSoundServer)
#include "tst_sound_server.moc"
