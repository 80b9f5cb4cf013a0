/*
 * Records what the sound server's default sink plays, through a parec child process, and lines it
 * up with a reference frame by frame. MonitorRecorder gathers bytes while the Qt event loop runs.
 * compare() follows the recording through the reference in matching runs and notes a break
 * wherever they part; the methods of Comparison answer from those runs and breaks. A frame is
 * handled as one 32-bit word, two 16-bit samples, so both channels must match. pacatYardstick()
 * measures the same losses with pacat as the player.
 */
#include "helper_DeviceRecording.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <limits>

namespace devicerec {

namespace {
constexpr int kWindow = 16; // frames that must match for a place to count as found

QStringList recordArgs(int rate)
{
    // Raw output has no header, so each 4 bytes from the first on are one frame.
    return {QStringLiteral("--device=@DEFAULT_MONITOR@"),
            QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=%1").arg(rate),
            QStringLiteral("--channels=2"),
            QStringLiteral("--raw"),
            QStringLiteral("--latency-msec=20")};
}

// A view without ownership: the byte array must outlive it unchanged. An incomplete frame at the
// end is left out of n.
struct Frames
{
    explicit Frames(const QByteArray &b) : p(reinterpret_cast<const quint32 *>(b.constData())), n(b.size() / 4) {}
    const quint32 *p;
    qint64 n;
};

// Depends on the order of the frames and reads kWindow of them, so callers keep i + kWindow within
// the data. Equal keys only suggest a match; sameWindow() settles it.
quint64 windowKey(const quint32 *f)
{
    quint64 h = 1469598103934665603ull;
    for (int i = 0; i < kWindow; ++i) {
        h ^= f[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Silence means exact zeros in both channels; the faintest noise does not count.
bool silent(const quint32 *f, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        if (f[i] != 0)
            return false;
    return true;
}

bool sameWindow(const quint32 *a, const quint32 *b)
{
    return std::memcmp(a, b, kWindow * sizeof(quint32)) == 0;
}
} // namespace

QString unavailableReason()
{
    if (qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") || qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return QStringLiteral(
            "no PulseAudio null sink (scripts/test starts one; by hand: source scripts/pulse-null; cw_pulse_start)");
    if (QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        return QStringLiteral("parec is not installed (Debian package pulseaudio-utils)");
    return {};
}

MonitorRecorder::MonitorRecorder(int rate, const QString &server) : rate_(rate), server_(server)
{
}

MonitorRecorder::~MonitorRecorder()
{
    // Keeps parec from outliving the recorder when a test returns before stop().
    if (proc_ && proc_->state() != QProcess::NotRunning) {
        proc_->kill();
        proc_->waitForFinished(5000);
    }
}

bool MonitorRecorder::start(int timeoutMs)
{
    data_.clear();
    clock_.start();
    // The largest value, so that the first read replaces it through std::min.
    captureStartNs_ = std::numeric_limits<qint64>::max();
    proc_ = std::make_unique<QProcess>();
    // Read on every event loop pass; the pipe holds a third of a second between passes.
    QObject::connect(proc_.get(), &QProcess::readyReadStandardOutput, [this] {
        // Appended first because the estimate below counts these frames too. At 48000 Hz, 4800
        // frames present at 250 ms put frame 0 at 150 ms or earlier; the smallest estimate over
        // the reads is kept.
        data_ += proc_->readAllStandardOutput();
        // What has come was captured by now: frame 0 at least its length earlier.
        captureStartNs_ = std::min(captureStartNs_, clock_.nsecsElapsed() - framesSoFar() * 1000000000 / rate_);
    });
    QStringList args = recordArgs(rate_);
    if (!server_.isEmpty())
        args.prepend(QStringLiteral("--server=") + server_);
    proc_->start(QStringLiteral("parec"), args);
    if (!proc_->waitForStarted(timeoutMs))
        return false;
    // The wait also ends if parec exits, to fail early; the state check then turns that into
    // false.
    return QTest::qWaitFor([this] { return !data_.isEmpty() || proc_->state() == QProcess::NotRunning; }, timeoutMs)
           && proc_->state() == QProcess::Running;
}

qint64 MonitorRecorder::framesSoFar() const
{
    return data_.size() / 4;
}

QByteArray MonitorRecorder::recorded() const
{
    return data_;
}

qint64 MonitorRecorder::clockNs() const
{
    return clock_.nsecsElapsed();
}

qint64 MonitorRecorder::frameAt(qint64 ns) const
{
    // At 48000 Hz, 500 ms after the estimated start is frame 24000; moments before the start give
    // 0.
    return std::max<qint64>(0, (ns - captureStartNs_) * rate_ / 1000000000);
}

QByteArray MonitorRecorder::stop(int ms, int timeoutMs)
{
    if (!proc_)
        return {};
    // Counted from what is already here: 300 ms at 48000 Hz asks for 14400 more frames.
    const qint64 until = framesSoFar() + qint64(rate_) * ms / 1000;
    // Short of it, the recording ends where it is (the comparison tells what is missing).
    (void)QTest::qWaitFor([&] { return framesSoFar() >= until; }, timeoutMs);
    proc_->terminate();
    proc_->waitForFinished(5000);
    // Takes what was left in the pipe at exit; the cut below then drops an incomplete last frame.
    data_ += proc_->readAllStandardOutput();
    data_.truncate(data_.size() - data_.size() % 4);
    return data_;
}

// Adds up the breaks within the radius, its edge included. The result carries the join as its
// refFrame, and zeros when no break is near.
Break Comparison::at(qint64 join, qint64 radius) const
{
    Break sum;
    sum.refFrame = join;
    for (const Break &b : breaks) {
        if (qAbs(b.refFrame - join) <= radius) {
            sum.lost += b.lost;
            sum.silence += b.silence;
            sum.stray += b.stray;
        }
    }
    return sum;
}

// Gives the reference frame just past the last one heard, or -1 before the first run. With a run
// of 50 frames from recording frame 100 and reference frame 40, recording frame 109 gives 50, and
// frame 500 gives 90 if no later run has begun. Relies on runs being in recording order.
qint64 Comparison::heardBy(qint64 recFrame) const
{
    qint64 heard = -1;
    for (const Run &run : runs) {
        if (run.recFrame > recFrame)
            break;
        heard = run.refFrame + std::min(recFrame - run.recFrame + 1, run.frames);
    }
    return heard;
}

QList<Break> Comparison::elsewhere(const QList<qint64> &joins, qint64 radius) const
{
    QList<Break> out;
    for (const Break &b : breaks) {
        // Same inclusive radius as at(), so a break is listed here exactly when no join accounts
        // for it.
        const bool near = std::any_of(joins.begin(), joins.end(),
                                      [&](qint64 j) { return qAbs(b.refFrame - j) <= radius; });
        if (!near)
            out << b;
    }
    return out;
}

QString Comparison::describe(const QList<qint64> &joins, qint64 radius) const
{
    if (!found)
        return QStringLiteral("the reference never appears in the recording");
    QStringList parts;
    parts << QStringLiteral("lost at start %1").arg(lostAtStart);
    for (qint64 j : joins) {
        const Break b = at(j, radius);
        parts
            << QStringLiteral("join @%1: lost %2, silence %3, stray %4").arg(j).arg(b.lost).arg(b.silence).arg(b.stray);
    }
    for (const Break &b : elsewhere(joins, radius))
        parts << QStringLiteral("break @%1: lost %2, silence %3, stray %4")
                     .arg(b.refFrame)
                     .arg(b.lost)
                     .arg(b.silence)
                     .arg(b.stray);
    parts << QStringLiteral("lost at end %1").arg(lostAtEnd) << QStringLiteral("heard %1").arg(heard);
    return parts.join(QStringLiteral("; "));
}

// Finds the first place where both agree, then alternates between a run of equal frames and a
// search for where the recording picks the reference up again. searchFrames limits how far that
// place may lie from the parting, either way in the reference; the recording is searched over
// twice as many frames.
Comparison compare(const QByteArray &recording, const QByteArray &reference, qint64 searchFrames)
{
    Comparison out;
    const Frames rec(recording), ref(reference);
    if (ref.n < kWindow)
        return out;
    // A multi-hash, because the same window may occur at several places in the reference, as in
    // silence.
    QMultiHash<quint64, qint64> where;
    where.reserve(ref.n);
    for (qint64 i = 0; i + kWindow <= ref.n; ++i)
        where.insert(windowKey(ref.p + i), i);
    // The reference place of the recording's window at q nearest to `near` (any when near < 0).
    auto lookup = [&](qint64 q, qint64 near, qint64 range) -> qint64 {
        qint64 best = -1;
        const quint64 key = windowKey(rec.p + q);
        for (auto it = where.constFind(key); it != where.cend() && it.key() == key; ++it) {
            const qint64 r = it.value();
            if (!sameWindow(rec.p + q, ref.p + r))
                continue;
            if (near >= 0 && qAbs(r - near) > range)
                continue;
            // With a place to stay near, the closest match wins; without one, the earliest.
            if (best < 0 || (near >= 0 ? qAbs(r - near) < qAbs(best - near) : r < best))
                best = r;
        }
        return best;
    };
    // Silence at the head of the reference cannot be told from silence before playback, so it is
    // not counted as lost: with 100 silent frames and a first match at 130, 30 are lost.
    qint64 leading = 0;
    while (leading < ref.n && ref.p[leading] == 0)
        ++leading;

    qint64 p = 0, r = -1;
    for (; p + kWindow <= rec.n; ++p) {
        if (rec.p[p] == 0 || silent(rec.p + p, kWindow))
            continue;
        r = lookup(p, -1, 0);
        if (r >= 0)
            break;
    }
    if (r < 0)
        return out;
    out.found = true;
    out.lostAtStart = std::max<qint64>(0, r - leading);
    for (;;) {
        Run run{p, r, 0};
        while (p < rec.n && r < ref.n && rec.p[p] == ref.p[r]) {
            ++p;
            ++r;
            ++out.heard;
        }
        run.frames = p - run.recFrame;
        if (run.frames > 0)
            out.runs << run;
        if (r >= ref.n)
            break;
        qint64 q = p, r2 = -1;
        const qint64 last = std::min(rec.n - kWindow, p + 2 * searchFrames);
        for (; q <= last; ++q) {
            if (silent(rec.p + q, 1) && silent(rec.p + q, kWindow))
                continue;
            // A hit means kWindow equal frames, so the next run always advances and the outer loop
            // ends.
            r2 = lookup(q, r, searchFrames);
            if (r2 >= 0)
                break;
        }
        if (r2 < 0)
            break;
        Break b;
        b.refFrame = r;
        // Negative when the recording jumps back: parting at 5000 and resuming at 4000 gives
        // -1000.
        b.lost = r2 - r;
        for (qint64 i = p; i < q; ++i)
            (rec.p[i] == 0 ? b.silence : b.stray) += 1;
        out.breaks << b;
        p = q;
        r = r2;
    }
    // Zero if the reference was used up; otherwise everything from the last parting on.
    out.lostAtEnd = ref.n - r;
    return out;
}

Yardstick pacatYardstick(const QByteArray &reference, int rate)
{
    Yardstick y;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ref.raw"));
    QFile f(path);
    if (QStandardPaths::findExecutable(QStringLiteral("pacat")).isEmpty() || !f.open(QIODevice::WriteOnly))
        return y;
    f.write(reference);
    f.close();
    MonitorRecorder rec(rate);
    // Recording before pacat starts, so the first frames it plays are not missed by a late
    // recorder.
    if (!rec.start())
        return y;
    QProcess play;
    play.start(QStringLiteral("pacat"),
               {QStringLiteral("--playback"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                QStringLiteral("--channels=2"), QStringLiteral("--raw"), path});
    const qint64 ms = reference.size() / 4 * 1000 / rate;
    if (!play.waitForStarted(5000))
        return y;
    if (!QTest::qWaitFor([&] { return play.state() == QProcess::NotRunning; }, int(ms) + 15000))
        return y;
    // Records 300 ms beyond pacat's exit to catch the tail of the sound.
    const Comparison c = compare(rec.stop(300), reference);
    if (c.found) {
        y.lostAtStart = c.lostAtStart;
        y.lostAtEnd = c.lostAtEnd;
    }
    return y;
}

} // namespace devicerec
