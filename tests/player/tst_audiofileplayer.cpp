/*
 * Plays files through AudioFilePlayer into a device-less queue and examines what the queue
 * recorded. The gapless tests cut one signal into slices, hand them over one by one through
 * SliceDelegate, and compare the recording with the counter or with a decode of the uncut file.
 * The other two run at real pace and cover pausing, seeking, switching files and stopping. The
 * queue factory and the sample rate override outlive a player, so each test sets them before
 * playing and cleanup() resets them.
 */
#include "TestHome.h"
#include "helper_AudioTestFiles.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/NullAudioQueue.h"
#include <QElapsedTimer>
#include <QTest>
#include <atomic>

using namespace fixtures;
using cwaudio::AudioFilePlayer;
using cwaudio::NullAudioQueue;

namespace {
class SliceDelegate : public cwaudio::AudioFilePlayerDelegate
{
public:
    // Filled by the test before play(), then emptied from the front under m.
    QStringList rest;
    std::atomic<int> asked{0};
    // Bytes still waiting in the output at the latest request; -1 until a request finds a queue. A
    // positive value shows that the player asked before the sound ran out.
    std::atomic<qint64> bufferedWhenAsked{-1};
    QUrl audioFilePlayerNextURL(AudioFilePlayer *p) override
    {
        ++asked;
        if (p->outputQueue())
            bufferedWhenAsked = p->outputQueue()->queuedBytes();
        std::lock_guard<std::mutex> l(m);
        // An empty URL tells the player that nothing follows, and it stops once the current file
        // has been played.
        return rest.isEmpty() ? QUrl() : QUrl::fromLocalFile(rest.takeFirst());
    }
    std::mutex m;
};

QByteArray decodeWhole(const QString &path, int rate)
{
    cwaudio::AudioDecoder d;
    d.open(path, rate);
    QByteArray all;
    // Any status but Data ends the loop, an error too; a decode cut short then fails the caller's
    // size comparison.
    while (d.read(4, all) == cwaudio::AudioDecoder::Status::Data) {
    }
    return all;
}
} // namespace

class TestAudioFilePlayer : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Slice lengths in frames, down to a slice of a single frame. Together they make 108832
    // frames, about 2.47 s at 44.1 kHz.
    QList<qint64> cuts{10000, 4608, 1, 30001, 7777, 44100, 12345};
    qint64 total() const
    {
        qint64 t = 0;
        for (qint64 c : cuts)
            t += c;
        return t;
    }
    Spec base(Signal s) const
    {
        Spec b;
        b.frames = total();
        b.signal = s;
        return b;
    }
    // Plays the slices one after the other through the delegate, on the virtual clock;
    // returns what the output was given.
    QByteArray playSlices(const QStringList &slices, int rate)
    {
        cwaudio::AudioDevice::setNominalSampleRateOverride(rate);
        NullAudioQueue::install(NullAudioQueue::Clock::Virtual);
        SliceDelegate d;
        d.rest = slices.mid(1);
        AudioFilePlayer p;
        p.setDelegate(&d);
        p.play(QUrl::fromLocalFile(slices.first()));
        if (!QTest::qWaitFor([&] { return p.state() == AudioFilePlayer::Stopped; }, 20000))
            return {};
        // One request for each slice played: six are answered with the next of the seven slices
        // and the last with an empty URL. Any other count gives an empty recording, which fails
        // the caller's size check.
        if (d.asked.load() != int(cuts.size()))
            return {};
        return NullAudioQueue::last()->recorded();
    }

private slots:
    // Qt Test runs this after each test, a failed one included, so no rate or queue leaks into the
    // next.
    void cleanup()
    {
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    }

    // Slices of one counter at the source rate: the output is the counter, sample for sample.
    void gaplessAtTheSourceRate()
    {
        const QStringList slices = writeSlices(dir.path(), "c", base(counter()), cuts);
        QCOMPARE(slices.size(), cuts.size());
        const QByteArray rec = playSlices(slices, 44100);
        QCOMPARE(qint64(rec.size()) / 4, total());
        const qint16 *s = samples(rec);
        for (qint64 n = 0; n < total(); ++n) {
            if (s[2 * n] != counterValue(n, 0) || s[2 * n + 1] != counterValue(n, 1))
                QFAIL(qPrintable(QString("frame %1 differs").arg(n)));
        }
    }

    // Resampled to 48 kHz: the same as resampling the file in one part, with no step at the joins.
    void gaplessResampled()
    {
        const Spec b = base(sweep(total(), 44100));
        const QStringList slices = writeSlices(dir.path(), "s", b, cuts);
        QCOMPARE(slices.size(), cuts.size());
        const QString whole = dir.path() + "/whole.flac";
        QVERIFY(writeAudio(whole, b));
        const QByteArray rec = playSlices(slices, 48000);
        const QByteArray ref = decodeWhole(whole, 48000);
        QCOMPARE(rec.size(), ref.size());
        const qint16 *a = samples(rec);
        const qint16 *r = samples(ref);
        int maxDiff = 0, maxStep = 0;
        for (qint64 i = 0; i < rec.size() / 2; ++i) {
            maxDiff = qMax(maxDiff, qAbs(int(a[i]) - int(r[i])));
            // Samples alternate left and right, so the previous sample of the same channel is two
            // back; the first frame has none.
            if (i >= 2)
                maxStep = qMax(maxStep, qAbs(int(a[i]) - int(a[i - 2])));
        }
        // One unit of 16-bit rounding is allowed. A resampler restarted at a join would differ by
        // more around it.
        QVERIFY2(maxDiff <= 1, qPrintable(QString::number(maxDiff)));
        // A 5 kHz sine at half scale moves at most about 10700 per sample at 48 kHz.
        QVERIFY2(maxStep < 11500, qPrintable(QString::number(maxStep)));
    }

    void asksBeforeTheFileRunsOutAndSeeks()
    {
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        SliceDelegate d;
        AudioFilePlayer p;
        p.setDelegate(&d);
        p.setVolume(50);
        p.play(QUrl::fromLocalFile(files().flac16));
        QCOMPARE(p.state(), int(AudioFilePlayer::Playing));
        QTRY_VERIFY_WITH_TIMEOUT(p.secondsPlayed() > 0.2, 5000);
        // The volume was set before play(), so this also shows that it is carried over to a queue
        // made later, with 50 arriving as 0.5.
        QCOMPARE(NullAudioQueue::last()->volume(), 0.5f);
        p.pause();
        QCOMPARE(p.state(), int(AudioFilePlayer::Paused));
        // Once the pause has reached the output (the player's queue has taken it) and the
        // output's thread has looked at the paused queue, nothing plays until a wake-up: the
        // clock stands still.
        auto reached = std::make_shared<std::atomic<bool>>(false);
        // The flag is shared with the closure because a failed QTRY_VERIFY leaves the test at
        // once, and a closure run after that must not write to a dead local.
        p.dispatch([reached] { *reached = true; });
        QTRY_VERIFY(reached->load());
        QTRY_VERIFY(NullAudioQueue::last()->caughtUp());
        const double paused = p.secondsPlayed();
        const qsizetype recordedAtPause = NullAudioQueue::last()->recorded().size();
        QVERIFY(NullAudioQueue::last()->caughtUp());
        QCOMPARE(p.secondsPlayed(), paused);
        QCOMPARE(NullAudioQueue::last()->recorded().size(), recordedAtPause);
        p.resume();
        QElapsedTimer sinceSeek;
        sinceSeek.start();
        p.seekToTime(2.5, true);
        QTRY_VERIFY(p.secondsPlayed() >= 2.5);
        // From the target on, never faster than the time that passed.
        QVERIFY(p.secondsPlayed() <= 2.5 + sinceSeek.elapsed() / 1000.0 + 0.05);
        // The delegate has no further files, so the single request is answered with an empty URL
        // and the player stops at the end of this file.
        QTRY_COMPARE_WITH_TIMEOUT(d.asked.load(), 1, 5000);
        QVERIFY(d.bufferedWhenAsked.load() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), int(AudioFilePlayer::Stopped), 5000);
        const QByteArray rec = NullAudioQueue::last()->recorded();
        const qint16 *s = samples(rec);
        // The seek target in frames: 2.5 s * 44100 = 110250.
        const qint64 target = 110250;
        bool found = false;
        // Looks for the target frame where the frame before it is not its natural predecessor,
        // which proves that the output jumped there and did not simply play through. With i at 0
        // there is no earlier frame to read.
        for (qint64 i = 0; i < rec.size() / 4 && !found; ++i)
            found = s[2 * i] == counterValue(target, 0) && s[2 * i + 1] == counterValue(target, 1)
                    && (i == 0 || s[2 * i - 2] != counterValue(target - 1, 0));
        QVERIFY(found);
    }

    void nextURLWithFlushAndStop()
    {
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
        NullAudioQueue::install(NullAudioQueue::Clock::RealTime);
        SliceDelegate d;
        AudioFilePlayer p;
        p.setDelegate(&d);
        p.play(QUrl::fromLocalFile(files().flac16));
        QTRY_VERIFY_WITH_TIMEOUT(p.secondsPlayed() > 0.1, 5000);
        p.setNextURL(QUrl::fromLocalFile(files().wavPcm), true);
        // The time played was already past 0.1 s, so a smaller value means the flush dropped the
        // old file and the count began again with the new one.
        QTRY_VERIFY(p.secondsPlayed() < 0.1);
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), int(AudioFilePlayer::Stopped), 5000);
        p.play(QUrl::fromLocalFile(files().flac16));
        // The state must read Stopped as soon as stop() returns, even right after play(), hence no
        // waiting in the next check.
        p.stop();
        QCOMPARE(p.state(), int(AudioFilePlayer::Stopped));
        p.play(QUrl::fromLocalFile(files().dir + "/missing.flac"));
        // A file that cannot be opened is not required to fail inside play(), so the state is
        // polled here.
        QTRY_COMPARE(p.state(), int(AudioFilePlayer::Stopped));
    }
};

CW_TEST_MAIN(TestAudioFilePlayer)
#include "tst_audiofileplayer.moc"
