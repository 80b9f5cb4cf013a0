// Every frame of a queue reaches the real audio device: played through the Qt audio output
// into the PulseAudio null sink, the sink's monitor recorded and compared frame by frame
// with what should have been heard, at the start, at every slice and track join and at the end.
// Streamed tracks also over slow links: a slice that comes late may only add silence.
// A break away from the joins that our output did not cause (it gave the device every frame
// and no silence that could be in it) is the sound server's or the recorder's, on a loaded
// machine: it is reported, not failed.
#include "DeviceSkip.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"
#include "helper_DeviceCases.h"
#include "helper_DeviceRecording.h"
#include "helper_StreamedLinks.h"
#include "helper_playback_pcm.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "platform/audio/AudioQueue.h"
#include "platform/audio/FFmpegLibrary.h"
#include "player/TQFFmpeg.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <climits>

using namespace fixtures;
using namespace devicecases;
namespace ff = cwaudio::ff;

namespace {
// A join may move a break by the resampler's delay at most.
constexpr qint64 kJoinRadius = 64;

// The whole of `pcm` (s16 stereo at `from`) resampled to `to` in one piece.
QByteArray resampleWhole(const QByteArray &pcm, int from, int to)
{
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext *swr = nullptr;
    if (ff::swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, to, &stereo, AV_SAMPLE_FMT_S16, from, 0, nullptr) < 0
        || ff::swr_init(swr) < 0) {
        ff::swr_free(&swr);
        return {};
    }
    const int inFrames = int(pcm.size() / 4);
    QByteArray out(qsizetype(ff::swr_get_out_samples(swr, inFrames) + 4096) * 4, Qt::Uninitialized);
    uint8_t *dst = reinterpret_cast<uint8_t *>(out.data());
    const uint8_t *src = reinterpret_cast<const uint8_t *>(pcm.constData());
    int n = ff::swr_convert(swr, &dst, int(out.size() / 4), &src, inFrames);
    uint8_t *tail = dst + qsizetype(n) * 4;
    const int m = ff::swr_convert(swr, &tail, int(out.size() / 4) - n, nullptr, 0);
    ff::swr_free(&swr);
    if (n < 0 || m < 0)
        return {};
    out.truncate(qsizetype(n + m) * 4);
    return out;
}

// A 48 kHz sweep on a device of another rate, against a one-piece resample of the whole.
Case resampledCase(const QString &dir, int rate)
{
    Case c;
    Spec s;
    s.sampleRate = rate == 48000 ? 44100 : 48000;
    s.frames = s.sampleRate * 3;
    s.signal = sweep(s.frames, s.sampleRate);
    const QString p = dir + "/other-rate.flac";
    if (!writeAudio(p, s))
        return c;
    int fileRate = 0;
    const QByteArray pcm = pbtest::decodeFlacFile(p, &fileRate);
    c.reference = resampleWhole(pcm, fileRate, rate);
    c.entries << local(p);
    return c;
}
// One DSD64 chirp cut at byte boundaries into three DSF files, against the whole stream decoded
// as one file at the device's rate.
Case dsdAlbumCase(const QString &dir, int rate)
{
    Case c;
    const QList<qint64> parts{352801, 300003, 320005};
    const QStringList files = writeDsfAlbum(dir, "dsd-album", parts);
    if (files.size() != 4)
        return c;
    TQFFmpeg whole;
    if (!whole.initWithDSDFileName(QFile::encodeName(files.first()).constData(), rate))
        return c;
    bool eof = false;
    while (!eof)
        c.reference += whole.readDSDFileIsEOF(&eof);
    qint64 bytes = 0;
    for (int i = 0; i < parts.size(); ++i) {
        c.entries << local(files.at(i + 1));
        c.starts << bytes * 8 * rate / 2822400;
        if (i > 0)
            c.joins << c.starts.last();
        bytes += parts.at(i);
    }
    return c;
}

// The largest difference from the reference, in full scale, within `radius` frames of a join and
// elsewhere. Each stretch between joins is aligned on its own (a join that adds or drops a frame
// moves what follows), starting from the recording's first stretch that matches the reference.
QString residuals(const QByteArray &recorded, const Case &c, const devicerec::Comparison &r, qint64 radius)
{
    if (r.runs.isEmpty())
        return QStringLiteral("no alignment");
    const qint64 base = r.runs.first().recFrame - r.runs.first().refFrame;
    const qint16 *rec = reinterpret_cast<const qint16 *>(recorded.constData());
    const qint16 *ref = reinterpret_cast<const qint16 *>(c.reference.constData());
    const qint64 recFrames = recorded.size() / 4, refFrames = c.reference.size() / 4;
    const auto diff = [&](qint64 n, qint64 offset) {
        if (n + offset < 0 || n + offset >= recFrames)
            return 0;
        return std::max(std::abs(rec[2 * (n + offset)] - ref[2 * n]),
                        std::abs(rec[2 * (n + offset) + 1] - ref[2 * n + 1]));
    };
    QList<qint64> bounds{0};
    bounds << c.joins << refFrames;
    QList<qint64> offsets;
    for (qsizetype k = 0; k + 1 < bounds.size(); ++k) {
        qint64 best = base;
        int bestMax = INT_MAX;
        for (qint64 o = base - 3; o <= base + 3; ++o) {
            int worst = 0;
            for (qint64 n = bounds[k] + radius; n < bounds[k + 1] - radius; ++n)
                worst = std::max(worst, diff(n, o));
            if (worst < bestMax) {
                bestMax = worst;
                best = o;
            }
        }
        offsets << best;
    }
    QList<int> atJoins(c.joins.size(), 0);
    int elsewhere = 0;
    for (qsizetype k = 0; k + 1 < bounds.size(); ++k) {
        for (qint64 n = bounds[k]; n < bounds[k + 1]; ++n) {
            const int d = diff(n, offsets[k]);
            qsizetype near = -1;
            for (qsizetype j = 0; j < c.joins.size(); ++j)
                near = std::abs(n - c.joins.at(j)) <= radius ? j : near;
            if (near >= 0)
                atJoins[near] = std::max(atJoins[near], d);
            else
                elsewhere = std::max(elsewhere, d);
        }
    }
    QStringList joins;
    for (int d : atJoins)
        joins << QString::number(d / 32768.0, 'f', 3);
    return QStringLiteral("residual at the joins %1, elsewhere %2")
        .arg(joins.join(QStringLiteral(", ")))
        .arg(elsewhere / 32768.0, 0, 'f', 3);
}
} // namespace

class TestDeviceFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyFrameIsHeard_data();
    void everyFrameIsHeard();
    void barTimeFollowsTheDevice_data();
    void barTimeFollowsTheDevice();
    void aLinkBelowTheStreamsRateWaitsThenPlays_data();
    void aLinkBelowTheStreamsRateWaitsThenPlays();

private:
    QString skipReason_;
    int rate_ = 0;
    devicerec::Yardstick yardstick_;
    QTemporaryDir dir_;
    LocalService service_;
    SliceServer slices_{nullptr};
    std::unique_ptr<TQPlayerVC> vc_;
};

void TestDeviceFrames::initTestCase()
{
    skipReason_ = devicerec::unavailableReason();
    CW_SKIP_WITHOUT_DEVICE(skipReason_);
    QVERIFY(startDevicePlayback(service_, slices_, dir_.path(), &rate_));
    vc_ = std::make_unique<TQPlayerVC>();

    // What the sound server itself loses for any client, on the same sink.
    QByteArray two;
    for (qint64 n = 0; n < 2 * rate_; ++n)
        appendFrame(two, counterValue(n, 0), counterValue(n, 1));
    yardstick_ = devicerec::pacatYardstick(two, rate_);
    qInfo("pacat on the same sink: lost at start %lld, at end %lld", static_cast<long long>(yardstick_.lostAtStart),
          static_cast<long long>(yardstick_.lostAtEnd));
}

void TestDeviceFrames::cleanup()
{
    service_.clearFaults();
    if (!vc_)
        return;
    vc_->stopPlayNow();
    QTRY_VERIFY(vc_->player()->status() == TQPlayerStatusStopped);
}

enum Kind { Streamed, LocalCut, Resampled, LocalFile, DsdAlbum };
enum Action { JustPlay, PauseResume, SeekTo60Percent };

void TestDeviceFrames::everyFrameIsHeard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("sliceDelayMs"); // every slice reply this late
    QTest::addColumn<int>("apiDelayMs");   // and every track's details and slice index
    QTest::newRow("two streamed tracks") << int(Streamed) << int(JustPlay) << 0 << 0;
    QTest::newRow("two streamed tracks, 50 ms a slice") << int(Streamed) << int(JustPlay) << 50 << 0;
    QTest::newRow("two streamed tracks, 400 ms a slice") << int(Streamed) << int(JustPlay) << 400 << 0;
    QTest::newRow("two streamed tracks, 400 ms a slice and a track's details")
        << int(Streamed) << int(JustPlay) << 400 << 400;
    // Replies later than a slice lasts (0.93 s): silence at joins at most, nothing lost or heard
    // twice. With two fetches at a time 1.5 s is still faster than real time; 2.4 s is not.
    QTest::newRow("two streamed tracks, 1.5 s a slice") << int(Streamed) << int(JustPlay) << 1500 << 0;
    QTest::newRow("two streamed tracks, 2.4 s a slice") << int(Streamed) << int(JustPlay) << 2400 << 0;
    QTest::newRow("two local FLAC files cut at an odd frame") << int(LocalCut) << int(JustPlay) << 0 << 0;
    QTest::newRow("one local file at another rate, resampled") << int(Resampled) << int(JustPlay) << 0 << 0;
    QTest::newRow("a DSD64 album cut from one stream") << int(DsdAlbum) << int(JustPlay) << 0 << 0;
    QTest::newRow("streamed, paused and resumed") << int(Streamed) << int(PauseResume) << 0 << 0;
    QTest::newRow("local file, paused and resumed") << int(LocalFile) << int(PauseResume) << 0 << 0;
    QTest::newRow("local file, seek to 60 %") << int(LocalFile) << int(SeekTo60Percent) << 0 << 0;
}

void TestDeviceFrames::everyFrameIsHeard()
{
    QFETCH(int, kind);
    QFETCH(int, action);
    QFETCH(int, sliceDelayMs);
    QFETCH(int, apiDelayMs);
    service_.clearFaults();
    for (const char *endpoint : {"streaming/music/get_detail", "streaming/play/get_segment_index"})
        if (apiDelayMs > 0)
            service_.setFault(QLatin1String(endpoint), ServiceFault::delay(apiDelayMs));
    // Slower than real time: the link, not the player, decides the silence at the joins.
    const bool slowLink = sliceDelayMs * 44100 > streamedlinks::kSliceFrames * 1000;
    const Case c = kind == Streamed    ? streamedCase(slices_)
                   : kind == LocalCut  ? localCutCase(dir_.path(), rate_)
                   : kind == Resampled ? resampledCase(dir_.path(), rate_)
                   : kind == DsdAlbum  ? dsdAlbumCase(dir_.path(), rate_)
                                       : localFileCase(dir_.path(), rate_);
    QVERIFY(!c.reference.isEmpty());
    const qint64 ms = c.reference.size() / 4 * 1000 / rate_;

    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    slices_.setSliceDelayMs(sliceDelayMs);
    slices_.clearHits();
    QList<quint64> statuses;
    qint64 seekFrame = -1;
    devicerec::MonitorRecorder rec(rate_);
    QVERIFY2(rec.start(), "parec did not start recording the monitor");
    TQPlayerVC *vc = vc_.get();
    QXAudioEngine *engine = vc->player();
    const QMetaObject::Connection seen = connect(engine, &QXAudioEngine::statusChanged, this,
                                                 [&statuses](quint64 st) { statuses << st; });
    // What our output gives the device for this case (the last one has stopped).
    const qint64 audioBefore = cwaudio::AudioQueue::framesOfAudioGiven();
    const qint64 gapsBefore = cwaudio::AudioQueue::framesOfSilenceWhilePlaying();
    TQPlayListInstance::sharedInstance()->addSongs(c.entries, 0, true);
    // Generous for a loaded machine, bounded all the same.
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusPlaying, 20000);
    if (action != JustPlay) {
        // A second into the track as the device has it.
        const qint64 at = rec.framesSoFar() + rate_;
        QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= at, 20000);
        if (action == PauseResume) {
            engine->pause();
            QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusPaused, 10000);
            const qint64 quiet = rec.framesSoFar() + rate_;
            QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= quiet, 20000);
            engine->play();
        } else {
            // Whole seconds of the track times the fraction, as the engine lands it.
            seekFrame = qint64(std::llround(double(float(engine->duration() * 0.6)) * rate_));
            engine->setProgress(0.6);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusStopped, int(ms) * 3 + 30000);
    disconnect(seen);
    const qint64 ourAudio = cwaudio::AudioQueue::framesOfAudioGiven() - audioBefore;
    const qint64 ourGaps = cwaudio::AudioQueue::framesOfSilenceWhilePlaying() - gapsBefore;
    const QByteArray recorded = rec.stop(500);

    const devicerec::Comparison r = compareHeard(recorded, c);
    const QString report = r.describe(c.joins, kJoinRadius)
                           + QStringLiteral("; our output gave %1 frames of audio and %2 of silence between them")
                                 .arg(ourAudio)
                                 .arg(ourGaps);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(report));
    if (kind == DsdAlbum)
        qInfo("%s: %s", QTest::currentDataTag(), qPrintable(residuals(recorded, c, r, 8)));
    QVERIFY2(r.found, qPrintable(report));
    // The server's own start-up loss for a new stream (the yardstick) is no excuse: ours leads in.
    QVERIFY2(r.lostAtStart == 0, qPrintable(report));
    qint64 joinSilence = 0, longestJoinSilence = 0;
    for (qint64 j : c.joins) {
        const devicerec::Break b = r.at(j, kJoinRadius);
        QVERIFY2(b.lost == 0 && b.stray == 0 && (b.silence == 0 || slowLink), qPrintable(report));
        joinSilence += b.silence;
        longestJoinSilence = std::max(longestJoinSilence, b.silence);
    }
    if (kind == Streamed) {
        // One request per slice: none asked for again while its fetch was under way.
        const QString asked = streamedlinks::askedOnce(slices_);
        QVERIFY2(asked.isEmpty(), qPrintable(asked));
    }
    // The road looks at the output at least every 100 ms while it waits for a slice: a wait that
    // long is shown as waiting, after playing began. A shorter one may end, on a busy machine,
    // before the road's look comes round, which then finds the slice and plays on.
    if (longestJoinSilence >= rate_ / 10) {
        const qsizetype playing = statuses.indexOf(TQPlayerStatusPlaying);
        QStringList seq;
        for (quint64 st : std::as_const(statuses))
            seq << QString::number(st);
        QVERIFY2(playing >= 0 && statuses.indexOf(TQPlayerStatusWaiting, playing) > playing,
                 qPrintable(QStringLiteral("statuses %1 with %2 frames of silence at a join")
                                .arg(seq.join(QLatin1Char(' ')))
                                .arg(longestJoinSilence)));
    }
    QVERIFY2(r.lostAtEnd == 0, qPrintable(report));
    // Our output ran dry in the middle of the audio only where a late slice keeps it waiting.
    QVERIFY2(ourGaps == 0 || slowLink, qPrintable(report));

    // The break the action itself makes away from the joins: the pause's silence (the longest,
    // with nothing lost), or the seek's jump to its frame.
    const QList<devicerec::Break> other = r.elsewhere(c.joins, kJoinRadius);
    qsizetype own = -1;
    for (qsizetype i = 0; i < other.size() && action != JustPlay; ++i) {
        const devicerec::Break &b = other.at(i);
        if (action == PauseResume ? b.lost == 0 && b.silence > (own < 0 ? 0 : other.at(own).silence)
                                  : own < 0 && b.refFrame + b.lost == seekFrame)
            own = i;
    }
    QVERIFY2(action == JustPlay || (own >= 0 && other.at(own).stray == 0), qPrintable(report));
    // The device was given every frame of the case once: all of it, less what the seek skips.
    const qint64 frames = c.reference.size() / 4;
    const qint64 toGive = frames - (action == SeekTo60Percent ? other.at(own).lost : 0);
    QCOMPARE(ourAudio, toGive);
    // Any other break is not ours: our output gave every frame and no silence that could be in
    // it (what it gave went to the joins), so the sound server or the recorder lost or delayed
    // frames on a loaded machine. A frame heard twice or a stray one is never theirs.
    qint64 theirs = 0;
    for (qsizetype i = 0; i < other.size(); ++i) {
        if (i == own)
            continue;
        const devicerec::Break &b = other.at(i);
        QVERIFY2(b.stray == 0 && b.lost >= 0 && (b.silence == 0 || ourGaps <= joinSilence), qPrintable(report));
        qInfo("%s: the break @%lld (lost %lld, silence %lld) is the sound server's or the recorder's: our output gave "
              "all %lld frames, with silence between them at joins only (%lld frames)",
              QTest::currentDataTag(), static_cast<long long>(b.refFrame), static_cast<long long>(b.lost),
              static_cast<long long>(b.silence), static_cast<long long>(ourAudio), static_cast<long long>(ourGaps));
        theirs += b.lost;
    }
    if (action != SeekTo60Percent)
        QCOMPARE(r.heard, frames - theirs);
}

void TestDeviceFrames::barTimeFollowsTheDevice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("detailDelayMs"); // a track's details this late (they come after its sound)
    QTest::newRow("two streamed tracks") << int(Streamed) << int(JustPlay) << 0;
    QTest::newRow("two streamed tracks, details 1.5 s late") << int(Streamed) << int(JustPlay) << 1500;
    QTest::newRow("streamed, paused and resumed") << int(Streamed) << int(PauseResume) << 0;
    QTest::newRow("local file") << int(LocalFile) << int(JustPlay) << 0;
    QTest::newRow("local file, paused and resumed") << int(LocalFile) << int(PauseResume) << 0;
}

// The bar's time against what the device has played: it goes forward with the sound, never
// ahead of it and at most a tick behind; once the last frame has been heard the bar soon shows
// the stopped state, and not the playing one while the sink is silent.
void TestDeviceFrames::barTimeFollowsTheDevice()
{
    QFETCH(int, kind);
    QFETCH(int, action);
    QFETCH(int, detailDelayMs);
    service_.clearFaults();
    if (detailDelayMs > 0)
        service_.setFault(QStringLiteral("streaming/music/get_detail"), ServiceFault::delay(detailDelayMs));
    const Case c = kind == Streamed ? streamedCase(slices_) : localFileCase(dir_.path(), rate_);
    QVERIFY(!c.reference.isEmpty());
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    slices_.setSliceDelayMs(0);
    struct Shown
    {
        qint64 recFrame; // the recorder's clock when the bar changed, then the frame captured then
        QString title;
        qint64 seconds;
        bool playing; // the pause image: the bar says it plays
    };
    QList<Shown> shown;
    devicerec::MonitorRecorder rec(rate_);
    QVERIFY2(rec.start(), "parec did not start recording the monitor");
    TQPlayerVC *vc = vc_.get();
    QXAudioEngine *engine = vc->player();
    const QMetaObject::Connection seen = connect(vc, &TQPlayerVC::barChanged, this, [&] {
        const TQPlayerBarState &b = vc->bar();
        const qint64 seconds = b.currentTime.section(QLatin1Char(':'), 0, 0).toLongLong() * 60
                               + b.currentTime.section(QLatin1Char(':'), 1, 1).toLongLong();
        // Not framesSoFar(): on a busy machine the monitor's data comes late and it lags behind.
        shown << Shown{rec.clockNs(), b.songName, seconds,
                       b.playNormalImage == QLatin1String("icn_player_pause_normal")};
    });
    TQPlayListInstance::sharedInstance()->addSongs(c.entries, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusPlaying, 20000);
    if (action == PauseResume) {
        const qint64 at = rec.framesSoFar() + rate_ * 3 / 2;
        QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= at, 20000);
        vc->pressed();
        QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusPaused, 10000);
        // As long as the comparison can look past the silence.
        const qint64 quiet = rec.framesSoFar() + rate_;
        QTRY_VERIFY_WITH_TIMEOUT(rec.framesSoFar() >= quiet, 20000);
        vc->pressed();
    }
    const qint64 ms = c.reference.size() / 4 * 1000 / rate_;
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusStopped, int(ms) * 3 + 30000);
    QTRY_VERIFY(vc->bar().playNormalImage == QLatin1String("icn_player_play_normal")
                && vc->bar().currentTime == QLatin1String("00:00"));
    disconnect(seen);
    const QByteArray recorded = rec.stop(300);
    for (Shown &s : shown)
        s.recFrame = rec.frameAt(s.recFrame);
    const devicerec::Comparison r = compareHeard(recorded, c);
    QVERIFY2(r.found && r.lostAtEnd == 0, qPrintable(r.describe(c.joins, kJoinRadius)));

    const qint64 slack = rate_ * 3 / 10; // the monitor's latency and the event loop's
    const qint64 lastHeard = r.runs.last().recFrame + r.runs.last().frames;
    int track = -1;
    QString title;
    qint64 before = 0;
    qint64 mostAhead = LLONG_MIN, mostBehind = LLONG_MIN; // frames, at the places it moved on
    for (const Shown &s : std::as_const(shown)) {
        if (!s.playing)
            continue;
        if (s.title != title) {
            title = s.title;
            ++track;
            before = 0;
        }
        QVERIFY(track < c.starts.size());
        const qint64 heard = qMax<qint64>(0, r.heardBy(s.recFrame) - c.starts.at(track));
        const QString at = QStringLiteral("track %1 shows %2 s with %3 s of it heard")
                               .arg(track + 1)
                               .arg(s.seconds)
                               .arg(double(heard) / rate_, 0, 'f', 2);
        QVERIFY2(s.seconds * rate_ <= heard + slack, qPrintable(at + QStringLiteral(": ahead of the device")));
        if (s.seconds != before) {
            mostAhead = qMax(mostAhead, s.seconds * rate_ - heard);
            mostBehind = qMax(mostBehind, heard - s.seconds * rate_);
        }
        // Where it moves on, it has not fallen behind by more than a tick.
        QVERIFY2(s.seconds == before || heard <= (s.seconds + 1) * rate_ + slack,
                 qPrintable(at + QStringLiteral(": behind the device")));
        QVERIFY2(s.seconds >= before, qPrintable(at + QStringLiteral(": went back from %1 s").arg(before)));
        before = s.seconds;
        QVERIFY2(s.recFrame <= lastHeard + slack,
                 qPrintable(
                     at + QStringLiteral(", %1 ms after the last frame").arg((s.recFrame - lastHeard) * 1000 / rate_)));
    }
    QCOMPARE(track + 1, c.starts.size());
    // The stopped state: the play image and 00:00, soon after the end was heard.
    qint64 stoppedAt = -1;
    for (const Shown &s : std::as_const(shown))
        if (!s.playing && s.seconds == 0 && s.recFrame >= lastHeard - slack) {
            stoppedAt = s.recFrame;
            break;
        }
    QVERIFY(stoppedAt >= 0);
    qInfo("%s: the time moved on at most %lld ms ahead of the device and %lld ms behind it; stopped %lld ms after "
          "the last frame",
          QTest::currentDataTag(), mostAhead * 1000 / rate_, mostBehind * 1000 / rate_,
          (stoppedAt - lastHeard) * 1000 / rate_);
    QVERIFY2(stoppedAt - lastHeard <= rate_ / 2, qPrintable(QStringLiteral("stopped state %1 ms after the last frame")
                                                                .arg((stoppedAt - lastHeard) * 1000 / rate_)));
}

// Both tracks through one link a little slower or faster than the stream: below its rate the
// sound stops once, or at few joins, and then plays for a stretch, instead of at every slice
// once the output has run dry; above it there is no gap. Every frame is heard once either way.
void TestDeviceFrames::aLinkBelowTheStreamsRateWaitsThenPlays_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("silentJoins");
    QTest::addColumn<int>("maxWaits");
    // Before, 0.9 went silent at every second join (3 of 7). At 1.2 the first two slices share
    // the link at the start, which may leave one short silence at the second join (as before).
    QTest::newRow("0.9 of the rate") << 90 << 1 << 1;
    QTest::newRow("1.2 of the rate") << 120 << 1 << 0;
}

void TestDeviceFrames::aLinkBelowTheStreamsRateWaitsThenPlays()
{
    QFETCH(int, percent);
    QFETCH(int, silentJoins);
    QFETCH(int, maxWaits);
    const Case c = streamedCase(slices_);
    QVERIFY(!c.reference.isEmpty());
    qint64 bytes = 0;
    for (const auto &t : streamedlinks::kTracks) {
        const SliceStream *st = slices_.stream(t[1]);
        for (int i = 0; st && i < st->sliceCount(); ++i)
            bytes += slices_.sliceBytes(*st, i).size();
    }
    const qint64 frames = c.reference.size() / 4;
    slices_.setLinkRate(bytes * rate_ / frames * percent / 100);
    auto unlimited = qScopeGuard([this] { slices_.setLinkRate(0); });
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QDir().mkpath(TQAppConfig::streamCachePath());
    slices_.setSliceDelayMs(0);
    slices_.clearHits();
    devicerec::MonitorRecorder rec(rate_);
    QVERIFY2(rec.start(), "parec did not start recording the monitor");
    QXAudioEngine *engine = vc_->player();
    int waits = 0;
    bool played = false;
    const QMetaObject::Connection seen = connect(engine, &QXAudioEngine::statusChanged, this, [&](quint64 st) {
        played = played || st == TQPlayerStatusPlaying;
        waits += played && st == TQPlayerStatusWaiting ? 1 : 0;
    });
    const qint64 audioBefore = cwaudio::AudioQueue::framesOfAudioGiven();
    TQPlayListInstance::sharedInstance()->addSongs(c.entries, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusPlaying, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(engine->status() == TQPlayerStatusStopped, int(frames * 1000 / rate_) * 3 + 30000);
    disconnect(seen);
    const qint64 ourAudio = cwaudio::AudioQueue::framesOfAudioGiven() - audioBefore;
    const devicerec::Comparison r = compareHeard(rec.stop(500), c);
    int silent = 0;
    for (qint64 j : c.joins)
        silent += r.at(j, kJoinRadius).silence > 0 ? 1 : 0;
    const QString report =
        r.describe(c.joins, kJoinRadius)
        + QStringLiteral("; %1 of %2 joins silent, %3 waits shown").arg(silent).arg(c.joins.size()).arg(waits);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(report));
    QVERIFY2(r.found && r.lostAtStart == 0 && r.lostAtEnd == 0, qPrintable(report));
    QCOMPARE(ourAudio, frames);
    QVERIFY2(silent <= silentJoins, qPrintable(report));
    QVERIFY2(waits <= maxWaits, qPrintable(report));
    const QString asked = streamedlinks::askedOnce(slices_);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
}

CW_TEST_MAIN(TestDeviceFrames)
#include "tst_device_frames.moc"
