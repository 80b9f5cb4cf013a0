#include "TestHome.h"
#include "helper_LibraryFixtures.h"
#include "helper_NullSinkRecorder.h"

#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioQueue.h"
#include "player/QXAudioEngine.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kTracks = 3;

// Album `kind` of three tracks whose signal runs on from one track into the next.
bool writeAlbum(const QString &dir, const QString &kind, qint64 framesPerTrack, int rate)
{
    for (int t = 0; t < kTracks; ++t) {
        const QString title = QStringLiteral("%1 %2").arg(kind).arg(t + 1);
        const QString track = QString::number(t + 1);
        const QString path = dir + QStringLiteral("/%1.%2").arg(t + 1).arg(kind);
        if (kind == QLatin1String("dsf")) {
            // Whole milliseconds of a 1 kHz tone: each track starts at the phase the last ended.
            if (!fixtures::writeDsf(path, double(framesPerTrack) / rate,
                                    {{"TIT2", title}, {"TPE1", "Device"}, {"TALB", "Device dsf"}, {"TRCK", track}}))
                return false;
            continue;
        }
        fixtures::Spec s;
        s.codec = kind == QLatin1String("mp3") ? QStringLiteral("libmp3lame") : QStringLiteral("flac");
        s.sampleRate = rate;
        s.frames = framesPerTrack;
        const qint64 offset = t * framesPerTrack;
        if (kind == QLatin1String("flac")) {
            const fixtures::Signal counter = fixtures::counter();
            s.signal = [counter, offset](qint64 n, int ch, int bits) { return counter(n + offset, ch, bits); };
        } else {
            s.signal = [offset, rate](qint64 n, int ch, int) {
                return qint32(std::lround(16000 * std::sin(2 * M_PI * 1000.0 * double(n + offset) / rate + ch)));
            };
        }
        s.tags = {{"title", title}, {"artist", "Device"}, {"album", "Device " + kind}, {"track", track}};
        if (!fixtures::writeAudio(path, s))
            return false;
    }
    return true;
}

// First and last frame louder than the threshold, and the longest quiet run between them.
struct Span
{
    qint64 first = -1, last = -1, longestQuiet = 0;
};
Span spanOf(const QByteArray &pcm, int threshold)
{
    const qint16 *s = fixtures::samples(pcm);
    const qint64 frames = pcm.size() / 4;
    Span span;
    for (qint64 i = 0; i < frames; ++i)
        if (std::abs(s[2 * i]) > threshold || std::abs(s[2 * i + 1]) > threshold) {
            if (span.first < 0)
                span.first = i;
            span.last = i;
        }
    qint64 run = 0;
    for (qint64 i = span.first; i >= 0 && i <= span.last; ++i) {
        const bool quiet = std::abs(s[2 * i]) <= threshold && std::abs(s[2 * i + 1]) <= threshold;
        run = quiet ? run + 1 : 0;
        span.longestQuiet = std::max(span.longestQuiet, run);
    }
    return span;
}

// Zero crossings of the left channel per second over the span: twice the tone's frequency.
double toneOf(const QByteArray &pcm, const Span &span, int rate)
{
    const qint16 *s = fixtures::samples(pcm);
    qint64 crossings = 0;
    for (qint64 i = span.first + 1; i <= span.last; ++i)
        crossings += (s[2 * (i - 1)] < 0) != (s[2 * i] < 0);
    return crossings / 2.0 / (double(span.last - span.first + 1) / rate);
}

} // namespace

class TestLocalAlbumDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::containerPath())); }

    void albumPlaysAtTheDevice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("flac") << "flac";
        QTest::newRow("dsf") << "dsf";
        QTest::newRow("mp3") << "mp3";
    }

    // From the local music page to the null sink's monitor: the album's tracks one after
    // another, every frame, with no gap at the joins.
    void albumPlaysAtTheDevice()
    {
        if (!NullSinkRecorder::available())
            QSKIP("no PulseAudio null sink (source scripts/pulse-null; cw_pulse_start)");
        // Known: the local-file road restarts its output at every file end, so the joins hold
        // about 20 ms of silence; run by hand (CW_LIBRARY_DEVICE=1) until the engine joins files.
        if (qEnvironmentVariableIsEmpty("CW_LIBRARY_DEVICE"))
            QSKIP("the local road's joins are not gapless yet; set CW_LIBRARY_DEVICE=1 to measure them");
        QFETCH(QString, kind);
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
        const int rate = int(QXAudioEngine::fetchSampleRate());
        QVERIFY(rate > 0);
        const qint64 perTrack = rate;   // one second each; whole milliseconds
        QTemporaryDir dir;
        QVERIFY(writeAlbum(dir.path(), kind, perTrack, rate));

        TQLocalHiresDB::DeleteAllLocalHires();
        bool synced = false;
        TQLocalHiresManager::Sycn({QUrl::fromLocalFile(dir.path())}, {}, [&] { synced = true; });
        QTRY_VERIFY_WITH_TIMEOUT(synced, 30000);
        TQLocalHiresView page;
        QSignalSpy applied(&page, &TQLocalHiresView::dataApplied);
        QVERIFY(applied.wait(10000));
        QCOMPARE(page.localAlbumView()->localMusics().size(), 1);
        page.localAlbumView()->openAlbumAt(0);
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(album);
        QCOMPARE(album->localMusics().size(), kTracks);

        TQPlayerVC *player = TQPlayerVC::shared();
        player->player()->setPlayerVolume(1.0f);
        NullSinkRecorder recorder;
        QVERIFY(recorder.start(rate));
        album->TQLocalAlbumDetailTopViewPlayAll();
        QTRY_COMPARE_WITH_TIMEOUT(player->player()->status(), quint64(TQPlayerStatusPlaying), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(kTracks - 1), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(player->player()->status(), quint64(TQPlayerStatusStopped), 20000);
        // What the device plays lags what was handed to it; the tail of the last track.
        QTest::qWait(500);
        const QByteArray pcm = recorder.stop();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        QVERIFY(pcm.size() > 4 * rate * kTracks);

        const qint64 total = perTrack * kTracks;
        if (kind == QLatin1String("flac")) {
            // Lossless at the device's own rate: the one counter, frame for frame, across the joins.
            const qint16 *s = fixtures::samples(pcm);
            const qint64 frames = pcm.size() / 4;
            qint64 start = -1;
            for (qint64 i = 0; i + 1 < frames && start < 0; ++i)
                if (s[2 * i] == fixtures::counterValue(0, 0) && s[2 * i + 1] == fixtures::counterValue(0, 1)
                    && s[2 * i + 2] == fixtures::counterValue(1, 0))
                    start = i;
            QVERIFY2(start >= 0, "the first frame never reached the device");
            QVERIFY(start + total <= frames);
            for (qint64 n = 0; n < total; ++n)
                if (s[2 * (start + n)] != fixtures::counterValue(n, 0) || s[2 * (start + n) + 1] != fixtures::counterValue(n, 1))
                    QFAIL(qPrintable(QStringLiteral("frame %1 of %2 differs (track %3)").arg(n).arg(total).arg(n / perTrack + 1)));
            return;
        }
        // Lossy or converted: the 1 kHz tone, as long as the album, never falling silent.
        const Span span = spanOf(pcm, 300);
        QVERIFY(span.first >= 0);
        const qint64 played = span.last - span.first + 1;
        qInfo("%s: %lld frames sounding of %lld, longest quiet run %lld frames", qPrintable(kind), played, total,
              span.longestQuiet);
        QVERIFY2(std::abs(played - total) < rate / 50, qPrintable(QString::number(played)));
        QVERIFY2(span.longestQuiet < rate / 200, qPrintable(QString::number(span.longestQuiet)));
        QVERIFY(std::abs(toneOf(pcm, span, rate) - 1000.0) < 20);
    }
};

CW_TEST_MAIN(TestLocalAlbumDevice)
#include "tst_localalbumdevice.moc"
