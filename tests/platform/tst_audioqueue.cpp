#include "DeviceSkip.h"
#include "TestHome.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "platform/audio/QtAudioQueue.h"
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>

using cwaudio::AudioQueue;
using cwaudio::AudioQueueBuffer;
using cwaudio::NullAudioQueue;
using cwaudio::PcmFormat;

namespace {
constexpr int kRate = 44100;

// Records what a queue hands back and says about running, from whatever thread it calls.
// The record is shared with the callbacks, so it outlives a queue still calling them.
class Listener
{
public:
    explicit Listener(AudioQueue &q) : d(std::make_shared<Data>())
    {
        q.setOutputCallback([d = d](AudioQueueBuffer *b) {
            std::lock_guard<std::mutex> l(d->m);
            d->returned << b;
        });
        q.setRunningCallback([d = d](bool r) {
            std::lock_guard<std::mutex> l(d->m);
            d->running << r;
        });
    }
    QList<AudioQueueBuffer *> back() const
    {
        std::lock_guard<std::mutex> l(d->m);
        return d->returned;
    }
    QList<bool> runs() const
    {
        std::lock_guard<std::mutex> l(d->m);
        return d->running;
    }

private:
    struct Data
    {
        std::mutex m;
        QList<AudioQueueBuffer *> returned;
        QList<bool> running;
    };
    std::shared_ptr<Data> d;
};

// A buffer of `frames` stereo frames whose left samples count from `first`.
AudioQueueBuffer *filled(AudioQueue &q, qint64 frames, qint16 first, quint64 tag = 0)
{
    AudioQueueBuffer *b = q.allocateBuffer(uint32_t(frames * 4));
    auto *s = reinterpret_cast<qint16 *>(b->data.get());
    for (qint64 i = 0; i < frames; ++i) {
        s[2 * i] = qint16(first + i);
        s[2 * i + 1] = 0;
    }
    b->byteSize = uint32_t(frames * 4);
    b->tag = tag;
    return b;
}

QByteArray bytesOf(const AudioQueueBuffer *b)
{
    return QByteArray(b->data.get(), qsizetype(b->byteSize));
}

double played(const AudioQueue &q)
{
    double t = -1;
    return q.currentTime(&t) ? t : -1;
}

PcmFormat pcm(int rate = kRate)
{
    PcmFormat f;
    f.sampleRate = rate;
    return f;
}

QString nullSinkMissing()
{
    return qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") || qEnvironmentVariableIsEmpty("PULSE_SERVER")
               ? QStringLiteral("no PulseAudio null sink (scripts/test starts one)")
               : QString();
}
} // namespace

class TestAudioQueue : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    }

    // On the virtual clock every enqueued buffer plays at once, in order, and comes back.
    void virtualClockPlaysInOrderAndHandsBuffersBack()
    {
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Virtual);
        Listener l(q);
        AudioQueueBuffer *a = filled(q, 1000, 0, 7), *b = filled(q, 441, 1000, 8);
        QVERIFY(q.enqueueBuffer(a));
        QVERIFY(q.enqueueBuffer(b));
        QCOMPARE(q.queuedBytes(), qint64(1441 * 4));
        // Nothing plays before the start, and there is no clock yet: the render thread, woken by
        // each enqueue, has looked and gone back to waiting.
        QTRY_VERIFY(q.caughtUp());
        QVERIFY(q.recorded().isEmpty());
        QCOMPARE(played(q), -1.0);
        QVERIFY(!q.isRunning());
        QVERIFY(q.start());
        QVERIFY(q.isRunning());
        QTRY_COMPARE(l.back().size(), 2);
        QCOMPARE(l.back(), (QList<AudioQueueBuffer *>{a, b}));
        QCOMPARE(q.recorded(), bytesOf(a) + bytesOf(b));
        QCOMPARE(played(q), 1441.0);
        QCOMPARE(q.queuedBytes(), qint64(0));
        const AudioQueue::PlayHead head = q.playHead();
        QVERIFY(head.valid);
        QCOMPARE(head.tag, quint64(8));
        QCOMPARE(head.framesInto, qint64(441));
        QCOMPARE(l.runs(), QList<bool>{true});
        // A buffer larger than its capacity is refused.
        AudioQueueBuffer *c = q.allocateBuffer(16);
        c->byteSize = 32;
        QVERIFY(!q.enqueueBuffer(c));
    }

    void pauseHoldsAndStartGoesOn()
    {
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Virtual);
        Listener l(q);
        q.start();
        q.enqueueBuffer(filled(q, 100, 0));
        QTRY_COMPARE(l.back().size(), 1);
        QVERIFY(q.pause());
        q.enqueueBuffer(filled(q, 100, 100));
        QTRY_VERIFY(q.caughtUp()); // the woken render thread held
        QCOMPARE(l.back().size(), 1);
        QCOMPARE(played(q), 100.0); // the clock holds while paused
        QVERIFY(q.isRunning());     // paused is still running
        q.start();
        QTRY_COMPARE(l.back().size(), 2);
        QCOMPARE(played(q), 200.0);
        QCOMPARE(q.events(), (QStringList{"start", "pause", "start"}));
    }

    // A device pulls whether or not the queue wants data (the null queue's own thread asks
    // first): before the start and while paused it is given silence, and the clock stands.
    void aDevicesPullWhilePausedGetsSilence()
    {
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Stepped);
        Listener l(q);
        AudioQueueBuffer *a = filled(q, 1000, 0);
        QVERIFY(q.enqueueBuffer(a));
        QCOMPARE(q.step(100), qint64(0));
        QVERIFY(q.start());
        QCOMPARE(q.step(400), qint64(400));
        QVERIFY(q.pause());
        QCOMPARE(q.step(400), qint64(0));
        QCOMPARE(played(q), 400.0);
        QCOMPARE(q.recorded(), bytesOf(a).left(400 * 4));
        QVERIFY(q.start());
        QCOMPARE(q.step(1000), qint64(600));
        QCOMPARE(q.recorded(), bytesOf(a));
        QCOMPARE(l.back(), QList<AudioQueueBuffer *>{a});
    }

    // Reset drops what is enqueued (handing each buffer back); stop ends the clock.
    void resetAndStop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("playsOut");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("reset") << "reset" << false << true;
        QTest::newRow("stop immediately") << "stop 1" << false << false;
        QTest::newRow("stop after what is enqueued") << "stop 0" << true << false;
    }
    void resetAndStop()
    {
        QFETCH(QString, how);
        QFETCH(bool, playsOut);
        QFETCH(bool, runsAfter);
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Virtual);
        Listener l(q);
        q.start();
        q.pause();
        AudioQueueBuffer *a = filled(q, 300, 0), *b = filled(q, 300, 300);
        q.enqueueBuffer(a);
        q.enqueueBuffer(b);
        if (how == "reset")
            QVERIFY(q.reset());
        else
            QVERIFY(q.stop(how == "stop 1"));
        if (playsOut) {
            // Still paused: nothing is dropped, the end comes after it played.
            QVERIFY(q.isRunning());
            QCOMPARE(l.back().size(), 0);
            q.start();
        }
        QTRY_COMPARE(l.back().size(), 2);
        QTRY_COMPARE(q.isRunning(), runsAfter);
        QCOMPARE(q.recorded(), playsOut ? bytesOf(a) + bytesOf(b) : QByteArray());
        QCOMPARE(q.queuedBytes(), qint64(0));
        // After a stop the clock is gone until the next start, which counts from 0.
        QCOMPARE(played(q), runsAfter ? 0.0 : -1.0);
        QCOMPARE(l.runs(), runsAfter ? QList<bool>{true} : (QList<bool>{true, false}));
        QVERIFY(q.flush());
        q.start();
        q.enqueueBuffer(filled(q, 50, 0));
        QTRY_COMPARE(played(q), 50.0);
    }

    // A buffer enqueued from the output callback of the last one keeps a draining queue going.
    void enqueueFromTheCallbackKeepsAStopAfterPlayingGoing()
    {
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Virtual);
        AudioQueueBuffer *a = filled(q, 64, 0), *b = filled(q, 64, 64);
        std::atomic<int> back{0};
        q.setOutputCallback([&](AudioQueueBuffer *x) {
            if (++back == 1 && x == a)
                q.enqueueBuffer(b);
        });
        q.enqueueBuffer(a);
        q.stop(false);
        q.start();
        QTRY_COMPARE(back.load(), 2);
        QTRY_VERIFY(!q.isRunning());
        QCOMPARE(q.recorded(), bytesOf(a) + bytesOf(b));
    }

    void volumeIsClampedAndLogged_data()
    {
        QTest::addColumn<float>("asked");
        QTest::addColumn<float>("kept");
        QTest::newRow("half") << 0.5f << 0.5f;
        QTest::newRow("above") << 1.5f << 1.0f;
        QTest::newRow("below") << -0.2f << 0.0f;
    }
    void volumeIsClampedAndLogged()
    {
        QFETCH(float, asked);
        QFETCH(float, kept);
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::Virtual);
        QCOMPARE(q.volume(), 1.0f);
        QVERIFY(q.setVolume(asked));
        QCOMPARE(q.volume(), kept);
        QCOMPARE(q.events(), QStringList{QStringLiteral("volume %1").arg(double(kept))});
    }

    // In real time the clock never runs ahead of the time that passed, and it does run.
    void realTimePlaysAtTheRate()
    {
        NullAudioQueue q(pcm(), NullAudioQueue::Clock::RealTime);
        Listener l(q);
        const qint64 frames = kRate / 2;
        q.enqueueBuffer(filled(q, frames, 0));
        QElapsedTimer t;
        t.start();
        q.start();
        QTRY_VERIFY(played(q) >= kRate / 10);
        const double atTenth = played(q);
        QVERIFY2(atTenth <= kRate * (t.elapsed() / 1000.0) + kRate / 100, qPrintable(QString::number(atTenth)));
        QTRY_COMPARE_WITH_TIMEOUT(l.back().size(), 1, 5000);
        QVERIFY(t.elapsed() >= 490);
        QCOMPARE(played(q), double(frames));
        QCOMPARE(q.recorded().size(), frames * 4);
    }

    void factoryChoosesTheBackend()
    {
        NullAudioQueue::install(NullAudioQueue::Clock::Virtual, false);
        std::unique_ptr<AudioQueue> q = AudioQueue::create(pcm(48000));
        QVERIFY(dynamic_cast<NullAudioQueue *>(q.get()));
        QCOMPARE(static_cast<AudioQueue *>(NullAudioQueue::last()), q.get());
        QCOMPARE(q->format().sampleRate, 48000);
        QCOMPARE(q->format().bytesPerFrame(), 4);
        q.reset();
        QVERIFY(!NullAudioQueue::last());
        AudioQueue::setFactory({});
        q = AudioQueue::create(pcm(0));
        QVERIFY(dynamic_cast<cwaudio::QtAudioQueue *>(q.get()));
        QVERIFY(!q->isValid()); // no rate, no device
    }

    void nominalRate()
    {
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
        QCOMPARE(cwaudio::AudioDevice::defaultNominalSampleRate(), 96000.0);
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
        const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
        QVERIFY(rate == -1 || rate >= 8000);
    }

    // The device backend into the PulseAudio null sink the test script starts.
    void qtSinkPlaysPausesAndStops()
    {
        CW_SKIP_WITHOUT_DEVICE(nullSinkMissing());
        const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
        QVERIFY(rate > 0);
        cwaudio::QtAudioQueue q(pcm(int(rate)));
        QVERIFY(q.isValid());
        Listener l(q);
        const qint64 frames = qint64(rate) / 4;
        for (int i = 0; i < 3; ++i)
            q.enqueueBuffer(filled(q, frames, qint16(i)));
        const qint64 audioBefore = AudioQueue::framesOfAudioGiven();
        const qint64 gapsBefore = AudioQueue::framesOfSilenceWhilePlaying();
        q.setVolume(0.5f);
        QCOMPARE(q.volume(), 0.5f);
        q.start();
        QTRY_VERIFY_WITH_TIMEOUT(l.back().size() >= 1, 5000);
        q.pause();
        // The clock counts what the device has played: it goes up to what the device was given
        // before the pause and holds there.
        const qint64 given = q.queuedEndFrame() - q.queuedBytes() / 4;
        QVERIFY(given > 0);
        QTRY_COMPARE_WITH_TIMEOUT(played(q), double(given), 10000);
        // The device goes on playing silence: a fifth of a second of its own clock later, the
        // queue's clock still stands.
        const qint64 pausedAt = q.heardFrames();
        QTRY_VERIFY_WITH_TIMEOUT(q.heardFrames() >= pausedAt + qint64(rate) / 5, 5000);
        QCOMPARE(played(q), double(given));
        q.start();
        QTRY_COMPARE_WITH_TIMEOUT(l.back().size(), 3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(played(q), double(3 * frames), 5000);
        // The lead-in and the pause are no gap in the audio.
        QCOMPARE(AudioQueue::framesOfSilenceWhilePlaying(), gapsBefore);
        // Run dry while playing, for an eighth of a second of the device's clock, then go on:
        // that silence is a gap.
        const qint64 dryFrom = q.heardFrames();
        QTRY_VERIFY_WITH_TIMEOUT(q.heardFrames() >= dryFrom + frames / 2, 5000);
        q.enqueueBuffer(filled(q, frames, 3));
        QTRY_COMPARE_WITH_TIMEOUT(l.back().size(), 4, 5000);
        QCOMPARE(AudioQueue::framesOfAudioGiven() - audioBefore, 4 * frames);
        QVERIFY(AudioQueue::framesOfSilenceWhilePlaying() - gapsBefore >= frames / 2);
        QVERIFY(q.stop(true));
        QVERIFY(!q.isRunning());
        QCOMPARE(l.runs(), (QList<bool>{true, false}));
    }

    // The feeding thread sleeps until something is due: the device buffer to fill again a part at
    // a time, or a watched frame, which is told as soon as the device has played it.
    void qtSinkWakesOnlyWhenSomethingIsDue()
    {
        CW_SKIP_WITHOUT_DEVICE(nullSinkMissing());
        const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
        QVERIFY(rate > 0);
        cwaudio::QtAudioQueue q(pcm(int(rate)));
        QVERIFY(q.isValid());
        const qint64 frames = qint64(rate) / 4;
        constexpr int kBuffers = 12;
        for (int i = 0; i < kBuffers; ++i)
            q.enqueueBuffer(filled(q, frames, 0, quint64(i * frames)));
        auto told = std::make_shared<std::pair<std::mutex, QList<qint64>>>();
        q.setHeardCallback([told](const AudioQueue::PlayHead &head, qint64) {
            std::lock_guard<std::mutex> l(told->first);
            told->second << qint64(head.tag) + head.framesInto;
        });
        const qint64 watched = 9 * frames + frames / 3;
        q.watchHeard(watched);
        const qint64 gapsBefore = AudioQueue::framesOfSilenceWhilePlaying();
        q.start();
        // Counted over the second half: the server starts a stream in bursts, and until it takes
        // more the stream is looked at often.
        QTRY_VERIFY_WITH_TIMEOUT(played(q) >= double(kBuffers / 2 * frames), 10000);
        const quint64 looksBefore = q.lookCount();
        QTRY_COMPARE_WITH_TIMEOUT(played(q), double(kBuffers * frames), 10000);
        const quint64 looks = q.lookCount() - looksBefore;
        QCOMPARE(AudioQueue::framesOfSilenceWhilePlaying(), gapsBefore);
        qint64 firstPast = -1;
        {
            std::lock_guard<std::mutex> l(told->first);
            for (qint64 p : told->second) {
                if (p >= watched) {
                    firstPast = p;
                    break;
                }
            }
        }
        QVERIFY(firstPast >= watched);
        QVERIFY2(firstPast - watched < frames / 2, qPrintable(QStringLiteral("told %1 ms after the watched frame")
                                                                  .arg((firstPast - watched) * 1000 / qint64(rate))));
        // A second and a half of audio: a few looks a second (a part of the buffer each, the
        // watch, the end), where a poll every few milliseconds takes well over a hundred.
        qInfo("%llu looks over the second half, told %lld ms after the watched frame", looks,
              (firstPast - watched) * 1000 / qint64(rate));
        QVERIFY2(looks <= 20, qPrintable(QStringLiteral("%1 looks").arg(looks)));
        QVERIFY(q.stop(true));
    }
};

CW_TEST_MAIN(TestAudioQueue)
#include "tst_audioqueue.moc"
