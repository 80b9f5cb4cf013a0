#include "DeviceSkip.h"
#include "TestHome.h"
#include "helper_DeviceRecording.h"
#include "helper_LibraryFixtures.h"

#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numeric>

namespace {

// How far from a join a break still counts as the join's.
constexpr qint64 kJoinRadius = 64;

// Album `kind` of tracks `frames` long whose signal runs on from one track into the next.
bool writeAlbum(const QString &dir, const QString &kind, const QList<qint64> &frames, int rate)
{
    qint64 offset = 0;
    for (int t = 0; t < frames.size(); ++t) {
        const qint64 framesPerTrack = frames.at(t);
        const QString title = QStringLiteral("%1 %2").arg(kind).arg(t + 1);
        const QString track = QString::number(t + 1);
        const QString path = dir + QStringLiteral("/%1.%2").arg(t + 1).arg(kind);
        if (kind == QLatin1String("dsf")) {
            // Whole milliseconds of a 1 kHz tone: each track starts at the phase the last ended.
            if (!fixtures::writeDsf(path, double(framesPerTrack) / rate,
                                    {{"TIT2", title}, {"TPE1", "Device"}, {"TALB", "Device dsf"}, {"TRCK", track}}))
                return false;
            offset += framesPerTrack;
            continue;
        }
        fixtures::Spec s;
        s.codec = kind == QLatin1String("mp3") ? QStringLiteral("libmp3lame") : QStringLiteral("flac");
        s.sampleRate = rate;
        s.frames = framesPerTrack;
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
        offset += framesPerTrack;
    }
    return true;
}

// First and last frame louder than the threshold, and the quiet runs between them long enough to
// be gaps (a 1 kHz tone dips under the threshold for a frame or two at each crossing).
struct Span
{
    qint64 first = -1, last = -1;
    QList<qint64> gaps; // lengths in frames
    qint64 sounding() const
    {
        qint64 n = first < 0 ? 0 : last - first + 1;
        for (qint64 g : gaps)
            n -= g;
        return n;
    }
};
Span spanOf(const QByteArray &pcm, int threshold, qint64 minGap)
{
    const qint16 *s = fixtures::samples(pcm);
    const qint64 frames = pcm.size() / 4;
    auto quiet = [&](qint64 i) { return std::abs(s[2 * i]) <= threshold && std::abs(s[2 * i + 1]) <= threshold; };
    Span span;
    for (qint64 i = 0; i < frames; ++i)
        if (!quiet(i)) {
            if (span.first < 0)
                span.first = i;
            span.last = i;
        }
    qint64 run = 0;
    for (qint64 i = span.first; i >= 0 && i <= span.last; ++i) {
        if (quiet(i)) {
            ++run;
            continue;
        }
        if (run >= minGap)
            span.gaps << run;
        run = 0;
    }
    return span;
}

// Zero crossings of the left channel per second of sound: twice the tone's frequency.
double toneOf(const QByteArray &pcm, const Span &span, int rate)
{
    const qint16 *s = fixtures::samples(pcm);
    qint64 crossings = 0;
    for (qint64 i = span.first + 1; i <= span.last; ++i)
        crossings += (s[2 * (i - 1)] < 0) != (s[2 * i] < 0);
    return crossings / 2.0 / (double(span.sounding()) / rate);
}

} // namespace

class TestLocalAlbumDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        // The real output, at the device's own rate.
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
        // The album once through: no loop back to its first track.
        TQPlayListInstance::sharedInstance()->setPlaylistMode(TQPlayListModeSequence);
    }

    void albumPlaysAtTheDevice_data()
    {
        QTest::addColumn<QString>("kind");
        // Track lengths in ms: each track is shorter than what the output holds ahead of the
        // device, so the next one is chained before the device reaches it.
        QTest::addColumn<QList<int>>("lengths");
        for (const char *kind : {"flac", "dsf", "mp3"}) {
            QTest::addRow("%s", kind) << kind << QList<int>{1000, 1000, 1000};
            QTest::addRow("%s, a 0.2 s track", kind) << kind << QList<int>{1000, 200, 1000};
        }
    }

    // From the local music page to the null sink's monitor: the album's tracks one after
    // another, every frame, with no gap at the joins.
    void albumPlaysAtTheDevice()
    {
        CW_SKIP_WITHOUT_DEVICE(devicerec::unavailableReason());
        QFETCH(QString, kind);
        QFETCH(QList<int>, lengths);
        const int rate = int(QXAudioEngine::fetchSampleRate());
        QVERIFY(rate > 0);
        QList<qint64> frames;
        for (int ms : lengths)
            frames << qint64(rate) * ms / 1000;
        const int tracks = int(frames.size());
        const qint64 total = std::accumulate(frames.cbegin(), frames.cend(), qint64(0));
        QTemporaryDir dir;
        QVERIFY(writeAlbum(dir.path(), kind, frames, rate));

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
        QTRY_COMPARE(album->localMusics().size(), tracks);

        TQPlayerVC *player = TQPlayerVC::shared();
        player->player()->setPlayerVolume(1.0f);
        devicerec::MonitorRecorder recorder(rate);
        QVERIFY2(recorder.start(), "parec did not start recording the monitor");
        // Each file's end, counted on the main thread: a file followed by the next in the same
        // output reports the chaining, the album's last file asks for the next entry. The queue's
        // current entry as each chained file is taken: each track once, in order.
        int ended = 0;
        QList<qint64> current;
        connect(player->player(), &QXAudioEngine::trackEnded, &page, [&] { ++ended; });
        connect(player->player(), &QXAudioEngine::nextHeard, &page, [&] {
            ++ended;
            current << TQPlayListInstance::sharedInstance()->currentPlayingIndex();
        });
        album->TQLocalAlbumDetailTopViewPlayAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), qsizetype(tracks));
        QTRY_COMPARE_WITH_TIMEOUT(ended, tracks, 30000);
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), qint64(tracks - 1));
        QTRY_COMPARE_WITH_TIMEOUT(player->player()->status(), quint64(TQPlayerStatusStopped), 10000);
        QList<qint64> order;
        for (int t = 1; t < tracks; ++t)
            order << t;
        QCOMPARE(current, order);
        // What the device plays lags what was handed to it: the tail of the last track.
        const QByteArray pcm = recorder.stop(500);
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        QVERIFY(pcm.size() > 4 * total);

        if (kind == QLatin1String("flac")) {
            // Lossless at the device's own rate: the one counter, frame for frame, across the joins.
            QByteArray reference;
            reference.reserve(total * 4);
            for (qint64 n = 0; n < total; ++n)
                for (int ch = 0; ch < 2; ++ch) {
                    const qint16 v = fixtures::counterValue(n, ch);
                    reference.append(reinterpret_cast<const char *>(&v), 2);
                }
            QList<qint64> joins;
            for (int t = 0; t + 1 < tracks; ++t)
                joins << (joins.isEmpty() ? 0 : joins.last()) + frames.at(t);
            const devicerec::Comparison r = devicerec::compare(pcm, reference);
            const QString report = r.describe(joins, kJoinRadius);
            qInfo("flac: %s", qPrintable(report));
            QVERIFY2(r.found, qPrintable(report));
            QVERIFY2(r.lostAtStart == 0 && r.lostAtEnd == 0, qPrintable(report));
            QVERIFY2(r.elsewhere(joins, kJoinRadius).isEmpty(), qPrintable(report));
            for (qint64 j : joins) {
                const devicerec::Break b = r.at(j, kJoinRadius);
                QVERIFY2(b.lost == 0 && b.stray == 0 && b.silence == 0, qPrintable(report));
            }
            QCOMPARE(r.heard, total);
            return;
        }
        // Lossy or converted: the 1 kHz tone, as long as the album, never falling silent.
        const Span span = spanOf(pcm, 300, 10);
        QVERIFY(span.first >= 0);
        QStringList gaps;
        for (qint64 g : span.gaps)
            gaps << QString::number(g);
        const QString report = QStringLiteral("%1 frames sounding of %2, gaps (frames): %3")
                                   .arg(span.sounding())
                                   .arg(total)
                                   .arg(gaps.isEmpty() ? QStringLiteral("none") : gaps.join(QLatin1String(", ")));
        qInfo("%s: %s", qPrintable(kind), qPrintable(report));
        QVERIFY(std::abs(toneOf(pcm, span, rate) - 1000.0) < 20);
        QVERIFY2(std::abs(span.sounding() - total) < rate / 50, qPrintable(report));
        QVERIFY2(span.gaps.isEmpty(), qPrintable(report));
    }
};

CW_TEST_MAIN(TestLocalAlbumDevice)
#include "tst_localalbumdevice.moc"
