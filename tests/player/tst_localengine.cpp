#include "TestHome.h"
#include "helper_AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/QXAudioEngine.h"
#include "player/TQFFmpeg.h"
#include <QSignalSpy>
#include <QtTest>

using namespace fixtures;
using cwaudio::NullAudioQueue;

Q_DECLARE_METATYPE(quint64)

namespace {
QByteArray decodeAll(const QString &path, int rate)
{
    TQFFmpeg dec;
    dec.initWithDSDFileName(path.toUtf8().constData(), rate);
    QByteArray all;
    bool eof = false;
    while (!eof)
        all += dec.readDSDFileIsEOF(&eof);
    return all;
}

// Index of the first frame of `rec` whose left sample is the counter at `n`, or -1.
qint64 findCounter(const QByteArray &rec, qint64 from, qint64 n)
{
    const qint16 *s = samples(rec);
    for (qint64 i = from; i < rec.size() / 4; ++i) {
        if (s[2 * i] == counterValue(n, 0) && s[2 * i + 1] == counterValue(n, 1))
            return i;
    }
    return -1;
}

QList<quint64> statuses(const QSignalSpy &spy)
{
    QList<quint64> out;
    for (const auto &args : spy)
        out << args.at(0).value<quint64>();
    return out;
}
} // namespace

class TestLocalEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<quint64>("quint64");
        QVERIFY(!files().dir.isEmpty());
    }
    void init()
    {
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
        NullAudioQueue::install(NullAudioQueue::Clock::Virtual);
    }
    void cleanup()
    {
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    }

    // Start to end on the virtual clock: every sample, then the controller is asked for the next entry.
    void playsFileToTheEnd()
    {
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        QSignalSpy status(&engine, &QXAudioEngine::statusChanged);
        engine.prepareToPlayDSD(files().flac16);
        QCOMPARE(engine.duration(), 3.0);
        engine.playDSD();
        QVERIFY(next.wait(10000));
        QCOMPARE(next.count(), 1);
        QCOMPARE(engine.status(), quint64(TQPlayerStatusStopped));
        const QList<quint64> seen = statuses(status);
        QCOMPARE(seen.first(), quint64(TQPlayerStatusWaiting));
        QVERIFY(seen.contains(TQPlayerStatusPlaying));
        QVERIFY(seen.contains(TQPlayerStatusFlushing));
        QCOMPARE(seen.last(), quint64(TQPlayerStatusStopped));
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().flac16, 44100));
        QCOMPARE(engine.ffmpegQueue()->format().mSampleRate, 44100.0);
        QCOMPARE(engine.ffmpegQueue()->bufferSize(), QXAudioEngine::kLocalBufferSize);
    }

    void pausesAndResumes()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().flac16);
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusPlaying), 5000);
        QTRY_VERIFY(NullAudioQueue::last() && NullAudioQueue::last()->recorded().size() > 44100);
        engine.pause();
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusPaused));
        const qsizetype atPause = NullAudioQueue::last()->recorded().size();
        const double progressAtPause = engine.progress();
        QTest::qWait(300);
        QCOMPARE(NullAudioQueue::last()->recorded().size(), atPause);
        QCOMPARE(engine.progress(), progressAtPause);
        engine.play();
        QCOMPARE(engine.status(), quint64(TQPlayerStatusPlaying));
        QVERIFY(next.wait(10000));
        // Nothing was lost or repeated around the pause.
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().flac16, 44100));
    }

    void seeks()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        QSignalSpy status(&engine, &QXAudioEngine::statusChanged);
        engine.prepareToPlayDSD(files().flac16);
        engine.playDSD();
        QTRY_VERIFY_WITH_TIMEOUT(NullAudioQueue::last() && NullAudioQueue::last()->recorded().size() > 4 * 4410, 5000);
        engine.setProgress(2.0 / 3.0);    // 2 s of the 3 s duration
        QCOMPARE(engine.progress(), 2.0);
        QVERIFY(next.wait(10000));
        QVERIFY(statuses(status).count(TQPlayerStatusWaiting) >= 2);
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const qint64 at = findCounter(rec, 0, 88200);
        QVERIFY(at > 0);
        QVERIFY(at < 88200);
        // From there on it is the file's rest, to its end.
        QCOMPARE(rec.size() / 4 - at, qint64(44100 * 7 / 2 - 88200));
    }

    void progressFollowsTheQueueClockAfterASeek()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        QXAudioEngine engine;
        engine.prepareToPlayDSD(files().flac16);
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusPlaying), 5000);
        engine.setProgress(0.5);
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusPlaying));
        QTest::qWait(400);
        const double p = engine.progress();
        QVERIFY2(p > 1.6 && p < 2.3, qPrintable(QString::number(p)));
        engine.playStop();
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusStopped));
    }

    void movesToTheNextFile()
    {
        QXAudioEngine engine;
        QStringList queue{files().wavPcm, files().flac16};
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        connect(&engine, &QXAudioEngine::playNextRequested, this, [&] {
            if (queue.isEmpty())
                return;
            engine.playStop();
            engine.prepareToPlayDSD(queue.takeFirst());
            engine.playDSD();
        }, Qt::QueuedConnection);
        engine.prepareToPlayDSD(files().flac24);
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(next.count(), 3, 20000);
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusStopped));
        // The last file played whole (the queue's recording starts again with each file? no: it keeps all).
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const QByteArray a = decodeAll(files().flac24, 44100), b = decodeAll(files().wavPcm, 44100),
                         c = decodeAll(files().flac16, 44100);
        QCOMPARE(rec, a + b + c);
    }

    void fileWithoutAudioEndsAndPlayMovesOn()
    {
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().png);
        QCOMPARE(engine.duration(), 0.0);
        engine.playDSD();
        QVERIFY(next.wait(5000));
        QCOMPARE(engine.status(), quint64(TQPlayerStatusStopped));
        QVERIFY(!engine.started());
    }

    void stopDuringFinalDrainStaysAStop()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusFlushing), 5000);
        engine.pause();   // refused while flushing
        engine.playStop();
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusStopped));
        QTest::qWait(200);
        QCOMPARE(next.count(), 0);
    }

    void failureIsClearedByTheNextFile()
    {
        // No output can be made: the file fails and ends without asking for the next one.
        cwaudio::AudioQueue::setFactory([](const cwaudio::PcmFormat &) { return std::unique_ptr<cwaudio::AudioQueue>(); });
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();
        QTRY_VERIFY(engine.failed());
        QTRY_COMPARE(engine.status(), quint64(TQPlayerStatusStopped));
        QTRY_VERIFY(!engine.started());
        QCOMPARE(next.count(), 0);
        // The device is back: the next file plays and the output is made again.
        NullAudioQueue::install(NullAudioQueue::Clock::Virtual);
        engine.prepareToPlayDSD(files().wavPcm);
        QVERIFY(!engine.failed());
        engine.playDSD();
        QVERIFY(next.wait(5000));
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().wavPcm, 44100));
    }

    void convertsToTheRateOfTheOpenOutput()
    {
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();
        QVERIFY(next.wait(5000));
        QCOMPARE(engine.ffmpegQueue()->format().mSampleRate, 44100.0);
        // The device now runs at 48 kHz: a new output at that rate, and the file converted to it.
        cwaudio::AudioDevice::setNominalSampleRateOverride(48000);
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();
        QVERIFY(next.wait(5000));
        QCOMPARE(engine.ffmpegQueue()->format().mSampleRate, 48000.0);
        QCOMPARE(NullAudioQueue::last()->format().sampleRate, 48000);
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().wavPcm, 48000));
    }

    // A new local file while the old worker still ends: opened and started a second later.
    void nextLocalFileWhileTheWorkerEnds()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().flac16);
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusPlaying), 5000);
        engine.playStop();
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();   // does nothing yet
        QCOMPARE(engine.duration(), 1.0);
        QVERIFY(next.wait(6000));
        QCOMPARE(next.count(), 1);
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const QByteArray wav = decodeAll(files().wavPcm, 44100);
        QVERIFY(rec.endsWith(wav));
    }

    void volumeReachesTheOutput()
    {
        QXAudioEngine engine;
        engine.setPlayerVolume(0.25f);
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().wavPcm);
        engine.playDSD();
        QVERIFY(next.wait(5000));
        QCOMPARE(engine.ffmpegQueue()->volume(), 0.25f);
        engine.setPlayerVolume(0.0f);
        QCOMPARE(engine.ffmpegQueue()->audioQueue()->volume(), 0.0f);
    }

    // Through the real audio sink into the PulseAudio null sink the test script starts.
    void playsThroughTheRealSink()
    {
        if (qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") || qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("no PulseAudio null sink (scripts/test starts one)");
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
        const double rate = QXAudioEngine::fetchSampleRate();
        QVERIFY(rate > 0);
        QXAudioEngine engine;
        QSignalSpy next(&engine, &QXAudioEngine::playNextRequested);
        engine.prepareToPlayDSD(files().wavPcm);   // 1 s
        engine.playDSD();
        QTRY_COMPARE_WITH_TIMEOUT(engine.status(), quint64(TQPlayerStatusPlaying), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.progress() > 0.2, 5000);
        QVERIFY(next.wait(10000));
        QCOMPARE(engine.status(), quint64(TQPlayerStatusStopped));
    }
};

CW_TEST_MAIN(TestLocalEngine)
#include "tst_localengine.moc"
