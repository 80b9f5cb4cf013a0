#include "DeviceSkip.h"
#include "EventLoopWait.h"
#include "QueuedSpy.h"
#include "TestHome.h"
#include "helper_AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQFFmpeg.h"
#include "player/TQLocalFileRoad.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>

using namespace fixtures;
using cwaudio::NullAudioQueue;

Q_DECLARE_METATYPE(quint64)

namespace {
// The file as the engine's reader gives it, or its first `limit` bytes.
QByteArray decodeAll(const QString &path, int rate, qsizetype limit = -1)
{
    TQFFmpeg dec;
    dec.initWithDSDFileName(path.toUtf8().constData(), rate);
    QByteArray all;
    bool eof = false;
    while (!eof && (limit < 0 || all.size() < limit))
        all += dec.readDSDFileIsEOF(&eof);
    return limit < 0 ? all : all.left(limit);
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

using cwtest::drainEvents;

// Handles what other threads posted to this one, but no timer of this thread, until `done`.
bool handlePostedUntil(const std::function<bool()> &done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

QList<quint64> statuses(const cwtest::QueuedSpy &spy)
{
    QList<quint64> out;
    for (const auto &args : spy)
        out << args.at(0).value<quint64>();
    return out;
}

// An engine with spies on its two signals (the worker emits them from its own thread).
struct Run
{
    TQLocalFileRoad engine;
    cwtest::QueuedSpy next{&engine, &TQLocalFileRoad::trackEnded};
    cwtest::QueuedSpy status{&engine, &TQLocalFileRoad::statusChanged};
    void play(const QString &path)
    {
        engine.prepareToPlayDSD(path);
        engine.playDSD();
    }
    bool reaches(quint64 s, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return engine.status() == s; }, ms);
    }
    // The worker emits from its own thread, possibly before a spy's wait() begins (a short
    // file on the virtual clock ends in milliseconds), so wait for the count, not the next emission.
    bool nextRequested(int times, int ms)
    {
        return QTest::qWaitFor([&] { return next.count() >= times; }, ms);
    }
};

// Short files that say in every frame which file and which frame they are:
// left is the counter from 0, right the file's mark.
constexpr qint64 kMarkedFrames = 22050;
qint16 markOf(int id)
{
    return qint16(1000 * (id + 1));
}
QStringList markedFiles(const QString &dir, int count)
{
    QStringList out;
    for (int id = 0; id < count; ++id) {
        Spec s;
        s.codec = QStringLiteral("pcm_s16le");
        s.frames = kMarkedFrames;
        s.signal = [id](qint64 n, int ch, int) -> qint32 { return ch == 0 ? counterValue(n, 0) : markOf(id); };
        const QString path = QStringLiteral("%1/mark%2.wav").arg(dir).arg(id);
        if (!writeAudio(path, s))
            return {};
        out << path;
    }
    return out;
}

struct Stretch
{
    int id = -1;
    qint64 frames = 0;
    bool fromStart = true;
    bool contiguous = true;
};
// Splits a recording of marked files into the runs of one file each.
QList<Stretch> stretches(const QByteArray &rec, int count)
{
    QList<Stretch> out;
    const qint16 *s = samples(rec);
    for (qint64 i = 0; i < rec.size() / 4; ++i) {
        int id = -1;
        for (int k = 0; k < count; ++k)
            id = s[2 * i + 1] == markOf(k) ? k : id;
        const bool atZero = s[2 * i] == counterValue(0, 0);
        if (out.isEmpty() || out.last().id != id || atZero) {
            out.append(Stretch{id, 0, atZero, true});
        } else if (s[2 * i] != counterValue(out.last().frames, 0)) {
            out.last().contiguous = false;
        }
        ++out.last().frames;
    }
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
    // A file of a few packets can give its last audio in a read that does not see its end yet,
    // and fill fewer buffers than the output has: it must still start the output.
    void playsFileToTheEnd_data()
    {
        QTest::addColumn<qint64>("frames"); // 0: the three-second fixture
        QTest::addColumn<double>("duration");
        QTest::newRow("three seconds") << qint64(0) << 3.0;
        // Four of the encoder's 4608-frame packets: one whole read.
        QTest::newRow("a few packets") << qint64(4 * 4608) << 0.0;
    }
    void playsFileToTheEnd()
    {
        QFETCH(qint64, frames);
        QFETCH(double, duration);
        QTemporaryDir dir;
        QString path = files().flac16;
        if (frames > 0) {
            Spec s;
            s.frames = frames;
            s.signal = counter();
            path = dir.filePath(QStringLiteral("short.flac"));
            QVERIFY(writeAudio(path, s));
        }
        Run r;
        r.engine.prepareToPlayDSD(path);
        QCOMPARE(r.engine.duration(), duration);
        r.engine.playDSD();
        QVERIFY(r.nextRequested(1, 10000));
        QCOMPARE(r.next.count(), 1);
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
        const QList<quint64> seen = statuses(r.status);
        QCOMPARE(seen.first(), quint64(TQPlayerStatusWaiting));
        QVERIFY(seen.contains(TQPlayerStatusPlaying));
        QVERIFY(seen.contains(TQPlayerStatusFlushing));
        QCOMPARE(seen.last(), quint64(TQPlayerStatusStopped));
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(path, 44100));
        QCOMPARE(r.engine.ffmpegQueue()->format().mSampleRate, 44100.0);
        QCOMPARE(r.engine.ffmpegQueue()->bufferSize(), TQLocalFileRoad::kLocalBufferSize);
    }

    // A file that ends while the controller stops it: the end, still on its way to the main
    // thread, must not move the next file on (it would skip whatever the user starts now).
    void anEndOvertakenByAStopIsDropped()
    {
        Run r;
        bool stopAtEnd = true;
        connect(
            &r.engine, &TQLocalFileRoad::statusChanged, &r.engine,
            [&](quint64 s) {
                if (s == TQPlayerStatusStopped && std::exchange(stopAtEnd, false))
                    r.engine.stop(); // on the worker, between its end and the report of it
            },
            Qt::DirectConnection);
        r.play(files().wavPcm);
        QTRY_VERIFY_WITH_TIMEOUT(statuses(r.status).contains(TQPlayerStatusStopped), 10000);
        // The next start joins the first worker, so its report (if any) is queued before this run's.
        r.play(files().wavPcm);
        QVERIFY(r.nextRequested(1, 10000));
        QCOMPARE(statuses(r.status).count(TQPlayerStatusStopped), 2); // the first end was the second file's
        QCOMPARE(r.next.count(), 1);
    }

    // On the stepped clock the test is the device: it pulls while paused, as a device's sink does,
    // and gets silence; the position stands still. Then it plays on to the end.
    void pausesAndResumes()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::Stepped);
        Run r;
        r.play(files().flac16);
        auto pullUntil = [](auto done) {
            return QTest::qWaitFor(
                [&] {
                    if (NullAudioQueue *q = NullAudioQueue::last())
                        q->step(4410);
                    return done();
                },
                10000);
        };
        QVERIFY(pullUntil([&] {
            return r.engine.status() == TQPlayerStatusPlaying && NullAudioQueue::last()->recorded().size() > 44100 * 4;
        }));
        r.engine.pause();
        // The worker takes the pause as the device frees a buffer.
        QVERIFY(pullUntil([&] { return r.engine.status() == TQPlayerStatusPaused; }));
        const qsizetype atPause = NullAudioQueue::last()->recorded().size();
        const double progressAtPause = r.engine.progress();
        // A second of the device's pulls while paused.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(NullAudioQueue::last()->step(4410), qint64(0));
        QCOMPARE(NullAudioQueue::last()->recorded().size(), atPause);
        QCOMPARE(r.engine.progress(), progressAtPause);
        r.engine.play();
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusPlaying));
        QVERIFY(pullUntil([&] { return r.next.count() >= 1; }));
        // Nothing was lost or repeated around the pause.
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().flac16, 44100));
    }

    void seeks()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        Run r;
        r.play(files().flac16);
        QTRY_VERIFY_WITH_TIMEOUT(NullAudioQueue::last() && NullAudioQueue::last()->recorded().size() > 4 * 4410, 5000);
        r.engine.seek(2.0 / 3.0); // 2 s of the 3 s duration
        QCOMPARE(r.engine.progress(), 2.0);
        QVERIFY(r.nextRequested(1, 10000));
        QVERIFY(statuses(r.status).count(TQPlayerStatusWaiting) >= 2);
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
        Run r;
        r.play(files().flac16);
        QVERIFY(r.reaches(TQPlayerStatusPlaying));
        QElapsedTimer sinceSeek;
        sinceSeek.start();
        r.engine.seek(0.5); // 1.5 s of the 3 s duration
        QTRY_COMPARE(r.engine.status(), quint64(TQPlayerStatusPlaying));
        // The clock moves on from the seek target, never faster than the time that passed.
        QTRY_VERIFY(r.engine.progress() > 1.7);
        const double p = r.engine.progress();
        QVERIFY2(p <= 1.5 + sinceSeek.elapsed() / 1000.0 + 0.05, qPrintable(QString::number(p)));
        r.engine.playStop();
        QTRY_COMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
    }

    void movesToTheNextFile()
    {
        Run r;
        QStringList queue{files().wavPcm, files().flac16};
        int handled = 0;
        // The engine is the context: a call still queued when it goes is dropped with it.
        connect(
            &r.engine, &TQLocalFileRoad::trackEnded, &r.engine,
            [&] {
                ++handled;
                if (queue.isEmpty())
                    return;
                r.engine.playStop();
                r.play(queue.takeFirst());
            },
            Qt::QueuedConnection);
        r.play(files().flac24);
        QTRY_COMPARE_WITH_TIMEOUT(handled, 3, 20000);
        QCOMPARE(r.next.count(), 3);
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
        // The queue's recording keeps every file, one after the other.
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const QByteArray a = decodeAll(files().flac24, 44100), b = decodeAll(files().wavPcm, 44100),
                         c = decodeAll(files().flac16, 44100);
        QCOMPARE(rec, a + b + c);
    }

    // With a controller that names the next file, each follows in the same output: every
    // frame of each file, in order, no stop in between, the end reported once after the last.
    // Without an answer, or once the device's rate changed, the file ends as before.
    void chainsTheNextFileIntoTheSameOutput_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("rateChanges");
        QTest::newRow("FLAC, MP3, DSF and a resampled FLAC chained") << true << false;
        QTest::newRow("the controller names none") << false << false;
        QTest::newRow("the device rate changed") << true << true;
    }
    void chainsTheNextFileIntoTheSameOutput()
    {
        QFETCH(bool, answers);
        QFETCH(bool, rateChanges);
        Run r;
        QSignalSpy chained(&r.engine, &TQLocalFileRoad::nextHeard);
        const QStringList order{files().flac16, files().mp3, files().dsf, files().flac24};
        QStringList queue = order.mid(1);
        QList<quint64> tokens;
        connect(
            &r.engine, &TQLocalFileRoad::nextWanted, &r.engine,
            [&](quint64 token) {
                tokens << token;
                if (rateChanges)
                    cwaudio::AudioDevice::setNominalSampleRateOverride(48000);
                r.engine.putNext(TQRoadTrack{nullptr, answers && !queue.isEmpty() ? queue.takeFirst() : QString()},
                                 token);
            },
            Qt::QueuedConnection);
        r.play(order.first());
        QVERIFY(r.nextRequested(1, 20000));
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QCOMPARE(r.next.count(), 1);
        const QByteArray rec = NullAudioQueue::last()->recorded();
        if (!answers || rateChanges) {
            QCOMPARE(tokens.size(), 1);
            QCOMPARE(chained.count(), 0);
            QCOMPARE(rec, decodeAll(order.first(), 44100));
            return;
        }
        QByteArray all;
        for (const QString &f : order)
            all += decodeAll(f, 44100);
        QCOMPARE(rec.size(), all.size());
        QVERIFY(rec == all);
        // Asked once more after the last file, which was answered with none.
        QCOMPARE(tokens.size(), order.size());
        QCOMPARE(chained.count(), order.size() - 1);
        for (int i = 0; i < chained.count(); ++i)
            QCOMPARE(chained.at(i).at(0).value<quint64>(), tokens.at(i));
        // One drain, at the very end; the output was never stopped in between.
        QCOMPARE(statuses(r.status).count(quint64(TQPlayerStatusFlushing)), 1);
        QCOMPARE(NullAudioQueue::last()->events().filter(QStringLiteral("stop")).size(), 2);
        QCOMPARE(r.engine.duration(), 2.0);
    }

    // A DSD album cut from one stream plays as that one stream would, sample for sample: the
    // decoder's filter and the resampler go on across the joins. Another rate or channel count
    // starts afresh, each file as it plays alone.
    void gaplessDsdAlbumJoinsAsOneStream_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("three DSD64 files of one stream") << "album";
        QTest::newRow("DSD64, then DSD128") << "rate";
        QTest::newRow("stereo, then mono") << "channels";
    }
    void gaplessDsdAlbumJoinsAsOneStream()
    {
        QFETCH(QString, shape);
        QTemporaryDir dir;
        // Cut at byte boundaries, none at the end of a 4096-byte block.
        const QStringList album = writeDsfAlbum(dir.path(), "album", {70001, 50003, 60005});
        QCOMPARE(album.size(), 4);
        QStringList order = album.mid(1);
        if (shape == QLatin1String("rate"))
            order = {album.at(1), writeDsfAlbum(dir.path(), "dsd128", {80000}, 5644800).value(1)};
        else if (shape == QLatin1String("channels"))
            order = {album.at(1), writeDsfAlbum(dir.path(), "mono", {40000}, 2822400, 1).value(1)};
        QVERIFY(!order.contains(QString()));
        Run r;
        QStringList queue = order.mid(1);
        connect(
            &r.engine, &TQLocalFileRoad::nextWanted, &r.engine,
            [&](quint64 token) {
                r.engine.putNext(TQRoadTrack{nullptr, queue.isEmpty() ? QString() : queue.takeFirst()}, token);
            },
            Qt::QueuedConnection);
        r.play(order.first());
        QVERIFY(r.nextRequested(1, 30000));
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        const QByteArray rec = NullAudioQueue::last()->recorded();
        QByteArray expected;
        if (shape == QLatin1String("album")) {
            expected = decodeAll(album.first(), 44100);
        } else {
            for (const QString &f : order)
                expected += decodeAll(f, 44100);
        }
        QCOMPARE(rec.size(), expected.size());
        // The largest difference from what is expected, and where.
        const qint16 *a = samples(rec), *b = samples(expected);
        int worst = 0;
        qsizetype at = -1;
        for (qsizetype i = 0; i < rec.size() / 2; ++i) {
            if (qAbs(a[i] - b[i]) > worst) {
                worst = qAbs(a[i] - b[i]);
                at = i / 2;
            }
        }
        QVERIFY2(worst == 0, qPrintable(QStringLiteral("off by %1 at frame %2").arg(worst).arg(at)));
    }

    // Stop, prepare and play in quick turns, as a user skipping through a list: each file
    // asked for plays at most once, from its start, in the order asked; none that was
    // passed over starts later; the last one plays to its end.
    void rapidHandOversPlayOnlyWhatWasAskedFor()
    {
        QTemporaryDir dir;
        const int count = 3;
        const QStringList marked = markedFiles(dir.path(), count);
        QCOMPARE(marked.size(), count);
        Run r;
        QList<int> asked;
        for (int i = 0; i < 60; ++i) {
            const int id = (i * 2 + i / count) % count;
            if (!asked.isEmpty() && asked.last() == id)
                continue;
            r.engine.playStop();
            r.play(marked.at(id));
            asked << id;
            if (i % 4 == 3)
                QCoreApplication::processEvents();
            if (i % 7 == 6) {
                // Hand-overs at uneven gaps are the case under test: now and then the worker
                // is let run until it reports, or until nothing runs or waits to start (a start
                // taken in by the stop before it may leave nothing to report).
                const int reports = r.status.count();
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        return r.status.count() > reports
                               || (!r.engine.started() && r.engine.workerDone() && !r.engine.opensLater()
                                   && r.engine.status() == TQPlayerStatusStopped);
                    },
                    5000));
            }
        }
        const auto lastHeardWhole = [&] {
            const QList<Stretch> got = stretches(NullAudioQueue::last()->recorded(), count);
            return !got.isEmpty() && got.last().id == asked.last() && got.last().frames == kMarkedFrames;
        };
        // Generous: sanitizer builds on a loaded machine take several times longer to hand over.
        QTRY_VERIFY_WITH_TIMEOUT(lastHeardWhole(), 30000);
        QTRY_VERIFY(r.next.count() >= 1);
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QTRY_VERIFY(!r.engine.started());
        const QList<Stretch> got = stretches(NullAudioQueue::last()->recorded(), count);
        qsizetype at = 0;
        int whole = 0;
        for (const Stretch &p : got) {
            QVERIFY2(p.id >= 0 && p.fromStart && p.contiguous, "a frame that no file asked for has it there");
            QVERIFY2(p.frames <= kMarkedFrames, "a file went on past its end");
            while (at < asked.size() && asked.at(at) != p.id)
                ++at;
            QVERIFY2(at < asked.size(), "a file played that was not asked for at that place");
            ++at;
            whole += p.frames == kMarkedFrames;
        }
        QCOMPARE(got.last().id, asked.last());
        QCOMPARE(got.last().frames, kMarkedFrames);
        // Only files heard to their end ask for the next entry (a stop during the drain does not).
        QVERIFY(r.next.count() >= 1 && r.next.count() <= whole);
    }

    void fileWithoutAudioEndsAndPlayMovesOn()
    {
        Run r;
        r.engine.prepareToPlayDSD(files().png);
        QCOMPARE(r.engine.duration(), 0.0);
        r.engine.playDSD();
        QVERIFY(r.nextRequested(1, 5000));
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
        QVERIFY(!r.engine.started());
    }

    // A file the worker cannot open within its bound (FFmpeg takes about four bounds over its
    // comments) is given up like a file without audio: it ends and play moves on, well before the
    // open itself would have ended.
    void fileThatDoesNotOpenInTimeIsGivenUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString slow = dir.filePath(QStringLiteral("slow.flac"));
        const QList<QByteArray> comments = slowOpeningComments(dir.path(), 4.0 * TQLocalFileRoad::kOpenBoundMs / 1000);
        QVERIFY(!comments.isEmpty());
        QVERIFY(writeFlacWithComments(slow, 1, comments));
        Run r;
        r.engine.prepareToPlayDSD(slow, 1);
        r.engine.playDSD();
        QVERIFY(r.nextRequested(1, TQLocalFileRoad::kOpenBoundMs * 5 / 2));
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QTRY_VERIFY(!r.engine.started());
    }

    void stopDuringFinalDrainStaysAStop()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        Run r;
        r.play(files().wavPcm);
        QVERIFY(r.reaches(TQPlayerStatusFlushing));
        r.engine.pause(); // refused while flushing
        r.engine.playStop();
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        // The drain's end, had it not been stopped, asks for the next file: the worker's last
        // news has come once it is done and the events it posted are taken.
        QTRY_VERIFY(r.engine.workerDone());
        drainEvents();
        QCOMPARE(r.next.count(), 0);
    }

    void failureIsClearedByTheNextFile()
    {
        // No output can be made: the file fails and ends without asking for the next one.
        cwaudio::AudioQueue::setFactory(
            [](const cwaudio::PcmFormat &) { return std::unique_ptr<cwaudio::AudioQueue>(); });
        Run r;
        r.play(files().wavPcm);
        QTRY_VERIFY(r.engine.failed());
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QTRY_VERIFY(!r.engine.started());
        QCOMPARE(r.next.count(), 0);
        // The device is back: the next file plays and the output is made again.
        NullAudioQueue::install(NullAudioQueue::Clock::Virtual);
        r.engine.prepareToPlayDSD(files().wavPcm);
        QVERIFY(!r.engine.failed());
        r.engine.playDSD();
        QVERIFY(r.nextRequested(1, 5000));
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().wavPcm, 44100));
    }

    void convertsToTheRateOfTheOpenOutput()
    {
        Run r;
        r.play(files().wavPcm);
        QVERIFY(r.nextRequested(1, 5000));
        QCOMPARE(r.engine.ffmpegQueue()->format().mSampleRate, 44100.0);
        // The device now runs at 48 kHz: a new output at that rate, and the file converted to it.
        cwaudio::AudioDevice::setNominalSampleRateOverride(48000);
        r.play(files().wavPcm);
        // The old worker may still be ending, so the file can start a second late; leave room
        // for a loaded machine.
        QVERIFY(r.nextRequested(2, 15000));
        QCOMPARE(r.engine.ffmpegQueue()->format().mSampleRate, 48000.0);
        QCOMPARE(NullAudioQueue::last()->format().sampleRate, 48000);
        QCOMPARE(NullAudioQueue::last()->recorded(), decodeAll(files().wavPcm, 48000));
    }

    // A new local file while the old worker still ends: opened and started a second later;
    // the old file does not start again meanwhile.
    void nextLocalFileWhileTheWorkerEnds()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        Run r;
        r.play(files().flac16);
        QVERIFY(r.reaches(TQPlayerStatusPlaying));
        r.engine.playStop();
        r.play(files().wavPcm); // playDSD does nothing yet
        QCOMPARE(r.engine.duration(), 1.0);
        QVERIFY(r.nextRequested(1, 6000));
        QCOMPARE(r.next.count(), 1);
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const QByteArray wav = decodeAll(files().wavPcm, 44100);
        QVERIFY(rec.endsWith(wav));
        QVERIFY(decodeAll(files().flac16, 44100).startsWith(rec.left(rec.size() - wav.size())));
    }

    // The old worker ends on its own while the next file waits: a play then does not start
    // the old file again; the waiting one follows it.
    void playWhileTheNextFileWaitsStartsNothingElse()
    {
        // The old worker is held at its file's end until the next file waits for it, so it has
        // not ended before, however fast it reads; none follows it in its output.
        QSemaphore go;
        std::atomic<int> asked{0};
        Run r;
        const auto letGo = qScopeGuard([&] { go.release(); });
        connect(
            &r.engine, &TQLocalFileRoad::nextWanted, &r.engine,
            [&](quint64 token) {
                if (asked.fetch_add(1) == 0)
                    go.acquire();
                r.engine.putNext(TQRoadTrack{nullptr, QString()}, token);
            },
            Qt::DirectConnection);
        r.play(files().flac16);
        r.play(files().flacLong);
        QVERIFY(r.engine.opensLater());
        go.release();
        // Its end, with no timer of this thread handled meanwhile: however slow the machine, the
        // second the next file waits cannot pass first (that would stop the old worker, and the
        // next file's own end would then pass for the old one's).
        QVERIFY(handlePostedUntil([&] { return r.next.count() == 1 && r.engine.workerDone(); }));
        QVERIFY(r.engine.opensLater());
        QVERIFY(!r.engine.started());
        r.engine.playDSD();
        const QByteArray first = decodeAll(files().flac16, 44100);
        QTRY_VERIFY_WITH_TIMEOUT(NullAudioQueue::last()->recorded().size() > first.size() + 4 * 44100, 15000);
        r.engine.playStop();
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QTRY_VERIFY(!r.engine.started());
        const QByteArray rec = NullAudioQueue::last()->recorded();
        QVERIFY(rec.startsWith(first));
        QCOMPARE(rec.mid(first.size()), decodeAll(files().flacLong, 44100, rec.size() - first.size()));
    }

    // Leaving for another road (a stop) while a file waits for the old worker: it never starts.
    void stopCancelsTheDelayedFile()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        Run r;
        r.play(files().flac16);
        QVERIFY(r.reaches(TQPlayerStatusPlaying));
        r.play(files().wavPcm); // the worker runs: this one waits
        r.engine.playStop();
        QVERIFY(r.reaches(TQPlayerStatusStopped));
        QTRY_VERIFY(!r.engine.started());
        const QByteArray atStop = NullAudioQueue::last()->recorded();
        // Nothing waits to be opened, and the worker and what it posted are done with.
        QVERIFY(!r.engine.opensLater());
        QTRY_VERIFY(r.engine.workerDone());
        drainEvents();
        QVERIFY(!r.engine.opensLater());
        QVERIFY(!r.engine.started());
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
        QCOMPARE(NullAudioQueue::last()->recorded(), atStop);
        QCOMPARE(r.next.count(), 0);
    }

    void volumeReachesTheOutput()
    {
        Run r;
        r.engine.setVolume(0.25f);
        r.play(files().wavPcm);
        QVERIFY(r.nextRequested(1, 5000));
        QCOMPARE(r.engine.ffmpegQueue()->volume(), 0.25f);
        r.engine.setVolume(0.0f);
        QCOMPARE(r.engine.ffmpegQueue()->audioQueue()->volume(), 0.0f);
    }

    // Through the real audio sink into the PulseAudio null sink the test script starts.
    void playsThroughTheRealSink()
    {
        CW_SKIP_WITHOUT_DEVICE(qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK")
                                       || qEnvironmentVariableIsEmpty("PULSE_SERVER")
                                   ? QStringLiteral("no PulseAudio null sink (scripts/test starts one)")
                                   : QString());
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
        const double rate = TQLocalFileRoad::fetchSampleRate();
        QVERIFY(rate > 0);
        Run r;
        r.play(files().wavPcm); // 1 s
        // Playing, or draining already: the whole second fits in what the output holds ahead.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const quint64 s = r.engine.status();
                return s == TQPlayerStatusPlaying || s == TQPlayerStatusFlushing;
            },
            5000));
        QTRY_VERIFY_WITH_TIMEOUT(r.engine.progress() > 0.2, 5000);
        QVERIFY(r.nextRequested(1, 10000));
        QCOMPARE(r.engine.status(), quint64(TQPlayerStatusStopped));
    }
};

CW_TEST_MAIN(TestLocalEngine)
#include "tst_localengine.moc"
