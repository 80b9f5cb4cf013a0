// Decoder throughput against a bare FFmpeg loop in the same process, on files the ffmpeg
// tool encodes (when it is missing that part says so); CPU and memory while playing in real
// time, on input written by the test fixtures' own encoder.
#include "BenchReport.h"
#include "helper_AudioFixtures.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioQueue.h"
#include "platform/audio/FFmpegLibrary.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQFFmpeg.h"
#include "player/TQLocalFileRoad.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {
double cpuSeconds()
{
    // RUSAGE_SELF covers all threads of the process, so work done on playback threads counts too.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + u.ru_utime.tv_usec / 1e6 + double(u.ru_stime.tv_sec) + u.ru_stime.tv_usec / 1e6;
}

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Seconds our decoder takes to turn `path` into s16 stereo at `rate`.
double decodeSeconds(const QString &path, int rate, qint64 *bytes)
{
    TQFFmpeg dec; // asks the device for its rate: not part of decoding
    QElapsedTimer t;
    t.start();
    if (!dec.initWithDSDFileName(path.toUtf8().constData(), rate))
        return -1;
    bool eof = false;
    *bytes = 0;
    // The bytes that come with the call that sets eof are counted as well.
    while (!eof)
        *bytes += dec.readDSDFileIsEOF(&eof).size();
    return t.nsecsElapsed() / 1e9;
}

// The same work as plainly as FFmpeg allows: open, decode, swr_convert to s16 stereo at
// `rate` into one reused buffer. -1 when the file cannot be decoded.
double bareLoopSeconds(const QString &path, int rate, qint64 *bytes)
{
    namespace ff = cwaudio::ff;
    QElapsedTimer t;
    t.start();
    *bytes = 0;
    AVFormatContext *fmt = nullptr;
    // On failure avformat_open_input leaves nothing to free, so a plain return is enough.
    if (ff::avformat_open_input(&fmt, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    ff::avformat_find_stream_info(fmt, nullptr);
    // A negative index means no audio stream. codec and dec then stay null, and the check below
    // stops before it touches the streams.
    const int si = cwaudio::AudioDecoder::findAudioStream(fmt);
    const AVCodec *codec = si < 0 ? nullptr : ff::avcodec_find_decoder(fmt->streams[si]->codecpar->codec_id);
    AVCodecContext *dec = codec ? ff::avcodec_alloc_context3(codec) : nullptr;
    if (!dec || ff::avcodec_parameters_to_context(dec, fmt->streams[si]->codecpar) < 0
        || ff::avcodec_open2(dec, codec, nullptr) < 0) {
        // Accepts a null context, so this one exit serves every way the setup above can fail.
        ff::avcodec_free_context(&dec);
        ff::avformat_close_input(&fmt);
        return -1;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext *swr = nullptr;
    // Takes the input layout, format and rate from the decoder, so it has to come after
    // avcodec_open2.
    ff::swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, rate, &dec->ch_layout, dec->sample_fmt, dec->sample_rate,
                            0, nullptr);
    ff::swr_init(swr);
    AVPacket *pkt = ff::av_packet_alloc();
    AVFrame *frame = ff::av_frame_alloc();
    std::vector<uint8_t> out;
    auto convert = [&](const uint8_t **in, int count) {
        // An upper bound that includes samples the resampler still holds from earlier calls. A
        // sample pair takes 4 bytes (2 channels of 2 bytes), so room for 1000 needs 4000 bytes.
        const int room = ff::swr_get_out_samples(swr, count);
        if (out.size() < size_t(room) * 4)
            out.resize(size_t(room) * 4);
        uint8_t *dst = out.data();
        // n is what was really written per channel, often less than room, so the byte count goes
        // by n.
        const int n = ff::swr_convert(swr, &dst, room, in, count);
        if (n > 0)
            *bytes += qint64(n) * 4;
        return n;
    };
    auto receive = [&] {
        // One packet may yield several frames. The loop ends when the decoder wants more input or,
        // after the null packet, has no more to give.
        while (ff::avcodec_receive_frame(dec, frame) >= 0) {
            convert(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
            // Only after convert, which reads the frame's buffers directly.
            ff::av_frame_unref(frame);
        }
    };
    while (ff::av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == si && ff::avcodec_send_packet(dec, pkt) >= 0)
            receive();
        // Needed for packets of other streams too, as av_read_frame hands over a reference each
        // time.
        ff::av_packet_unref(pkt);
    }
    // A null packet makes the decoder give out the frames it still holds. The resampler can be
    // emptied only after that, since these frames pass through it too.
    ff::avcodec_send_packet(dec, nullptr);
    receive();
    // Without input, swr_convert returns the samples held back by the resampler, until it has none
    // left and returns 0.
    while (convert(nullptr, 0) > 0) {
    }
    ff::av_frame_free(&frame);
    ff::av_packet_free(&pkt);
    ff::swr_free(&swr);
    ff::avcodec_free_context(&dec);
    ff::avformat_close_input(&fmt);
    return t.nsecsElapsed() / 1e9;
}

// Writes `path` with the ffmpeg tool from one of its own sources.
bool encodeWithTool(const QString &ffmpeg, const QString &source, const QString &sampleFmt, const QString &path)
{
    // The arguments go to the tool without a shell, so the "|" and brackets in a source need no
    // quoting. A tool that cannot start or crashes gives a negative result and counts as failed.
    return QProcess::execute(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", source, "-ac", "2", "-sample_fmt", sampleFmt,
                                      "-c:a", "flac", "-y", path})
           == 0;
}

// Medians of a few rounds, each kind in turn (the one that goes first changing every round), so
// both see the same state of the machine.
void compareDecoders(const QString &ffmpeg, const QString &dir)
{
    struct Input
    {
        // Padded with spaces to line up the printed lines, and trimmed again for the table row.
        const char *label;
        QString source;
        QString sampleFmt;
        // The rate to decode to, not the rate of the file.
        int rate;
    };
    // The "|" separates the left and right channel. The phase 2*PI*(100+20*t)*t makes the pitch
    // rise as 100 + 40*t Hz, from 100 Hz to 4900 Hz at 120 s.
    const QString chirp = QStringLiteral(
        "aevalsrc=0.5*sin(2*PI*(100+20*t)*t)|0.5*cos(2*PI*(100+20*t)*t):s=44100:d=120");
    const QList<Input> inputs = {
        {"120 s 16-bit/44.1 kHz FLAC to 44.1 kHz", chirp, QStringLiteral("s16"), 44100},
        {"120 s 16-bit/44.1 kHz FLAC to 48 kHz  ", chirp, QStringLiteral("s16"), 48000},
        {"120 s 24-bit/96 kHz noise to 48 kHz   ", QStringLiteral("anoisesrc=d=120:c=white:r=96000:a=0.5"),
         QStringLiteral("s32"), 48000},
    };
    for (const Input &in : inputs) {
        // The name comes from the sample format and the length of the source text. The two chirp
        // inputs therefore share one file, encoded once, and a new input with other content must
        // differ in one of the two.
        const QString path = dir + QStringLiteral("/tool-%1-%2.flac").arg(in.sampleFmt).arg(in.source.size());
        if (!QFile::exists(path) && !encodeWithTool(ffmpeg, in.source, in.sampleFmt, path)) {
            printf("decode %s: the ffmpeg tool could not write the input\n", in.label);
            continue;
        }
        // Each run sets these afresh, so the line printed below shows the bytes of the last run.
        qint64 oursBytes = 0, bareBytes = 0;
        const cwbench::Paired runs = cwbench::alternate(
            5, [&] { return decodeSeconds(path, in.rate, &oursBytes); },
            [&] { return bareLoopSeconds(path, in.rate, &bareBytes); });
        // Both decode functions answer -1 on failure, so a single bad counted round drops the
        // whole comparison.
        const auto failed = [](const std::vector<double> &v) {
            return std::any_of(v.begin(), v.end(), [](double x) { return x <= 0; });
        };
        const double ours = runs.oursMedian(), bare = runs.referenceMedian();
        if (failed(runs.ours) || failed(runs.reference)) {
            printf("decode %s: could not be decoded (ours %.3f, bare %.3f)\n", in.label, ours, bare);
            continue;
        }
        // ratioMedian compares times, and throughput is its inverse: taking 1.25 times as long is
        // 0.80x. With the odd count of 5 rounds the median is one round's own ratio, so inverting
        // it loses nothing.
        const double ratio = 1.0 / runs.ratioMedian();
        printf("decode %s: ours %.3f s, bare FFmpeg loop %.3f s (medians), throughput %.2fx the bare loop (aim >= "
               "0.90x): %s;"
               " %lld and %lld bytes out\n",
               in.label, ours, bare, ratio, ratio >= 0.9 ? "met" : "MISSED", static_cast<long long>(oursBytes),
               static_cast<long long>(bareBytes));
        cwbench::rowAtLeast(
            QStringLiteral("decode %1, throughput vs bare FFmpeg loop").arg(QLatin1String(in.label).trimmed()), ratio,
            0.9, QStringLiteral("x"));
    }
}

// CPU share of one core over `ms` of playing (after a settling time), and the RSS then over
// `base`, the RSS just before playback started.
struct Load
{
    double cpuPercent;
    long rss;
    long base;
};
Load measure(int ms, long base)
{
    // This stretch is left out of the CPU figure, because the CPU time and the clock are first
    // read after it.
    QThread::msleep(500); // past the first fill of the buffers
    const double c0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    QThread::msleep(ulong(ms));
    // Divides by the time that really passed, as msleep may oversleep: 0.05 s of CPU over 5 s is 1
    // %.
    return {100 * (cpuSeconds() - c0) / (t.nsecsElapsed() / 1e9), rssKb(), base};
}

class Repeat : public cwaudio::AudioFilePlayerDelegate
{
public:
    QString path;
    // Names the same file each time, so the player always has a next one to go on with.
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *) override { return QUrl::fromLocalFile(path); }
};

void loadRows(const char *output, const char *what, const Load &l)
{
    // The label ends in a colon for the printed line, which the table row does without.
    const QString where = QString::fromUtf8(output).remove(QLatin1Char(':'));
    cwbench::rowBelow(QStringLiteral("CPU playing %1, %2").arg(QLatin1String(what), where), l.cpuPercent, 2,
                      QStringLiteral("% of a core"), 2);
    // From kB to MB by 1024. A growth of exactly 61440 kB is 60 MB and misses the aim.
    cwbench::rowBelow(QStringLiteral("memory playing %1 over just before, %2").arg(QLatin1String(what), where),
                      double(l.rss - l.base) / 1024.0, 60, QStringLiteral("MB"));
}

void playBoth(const char *output, const QString &flac, const QString &slice, int ms)
{
    {
        // Read before the engine exists, so that all it allocates counts as playback's memory. The
        // block ends the engine's life before the second part takes its own base.
        const long base = rssKb();
        TQLocalFileRoad engine;
        engine.prepareToPlayDSD(flac);
        engine.playDSD();
        const Load l = measure(ms, base);
        printf("%-34s local FLAC (engine):          CPU %5.2f %% of one core (aim < 2 %%), RSS %ld kB, %+ld kB over the"
               " process just before (aim < 60 MB)\n",
               output, l.cpuPercent, l.rss, l.rss - l.base);
        loadRows(output, "local FLAC", l);
        engine.playStop();
    }
    {
        const long base = rssKb();
        // Declared before the player so that it is destroyed after it: the player holds a pointer
        // to this delegate.
        Repeat d;
        d.path = slice;
        cwaudio::AudioFilePlayer p;
        p.setDelegate(&d);
        p.play(QUrl::fromLocalFile(slice));
        const Load l = measure(ms, base);
        printf("%-34s sliced stream (file player):  CPU %5.2f %% of one core (aim < 2 %%), RSS %ld kB, %+ld kB over the"
               " process just before (aim < 60 MB)\n",
               output, l.cpuPercent, l.rss, l.rss - l.base);
        loadRows(output, "sliced stream", l);
        p.stop();
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printf("idle process (Qt and the linked libraries, no audio yet): RSS %ld kB\n", rssKb());
    QTemporaryDir dir;
    const QString flac = dir.path() + "/bench.flac", slice = dir.path() + "/slice.flac";
    fixtures::Spec s;
    // 120 s at 44.1 kHz, 5292000 frames. The slice below starts as a copy, so its frames and its
    // signal both have to be replaced to make it 10 s long.
    s.frames = 44100 * 120;
    s.signal = fixtures::sweep(s.frames, 44100);
    fixtures::Spec sl = s;
    sl.frames = 44100 * 10;
    sl.signal = fixtures::sweep(sl.frames, 44100);
    QString error;
    // These two files feed the playback part alone. The throughput part uses files of its own, so
    // it can be skipped without affecting playback.
    if (!fixtures::writeAudio(flac, s, &error) || !fixtures::writeAudio(slice, sl, &error)) {
        printf("bench_audio: could not write the input: %s\n", qPrintable(error));
        return 1;
    }

    // Throughput: decode + convert to s16 stereo against the bare loop, on the tool's files.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        printf("decode throughput: skipped, the ffmpeg tool is not installed (Debian package ffmpeg)\n");
    else
        compareDecoders(ffmpeg, dir.path());

    const int playMs = 5000;
    printf("after writing the input and the throughput runs: RSS %ld kB\n", rssKb());
    // The rate and the queue must both be set before playBoth creates its players.
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    playBoth("null queue in real time:", flac, slice, playMs);

    // Takes back both settings of the null queue run, and has to do so before the default rate is
    // asked for below.
    cwaudio::AudioQueue::setFactory({});
    cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    if (qEnvironmentVariableIsSet("CW_PULSE_NULL_SINK") && cwaudio::AudioDevice::defaultNominalSampleRate() > 0)
        playBoth("audio output module -> PulseAudio null sink:", flac, slice, playMs);
    else
        printf("audio output module: skipped, no PulseAudio null sink (source scripts/pulse-null; cw_pulse_start)\n");
    // Missed aims and skipped parts do not change the exit code, and show only in the output.
    return 0;
}
