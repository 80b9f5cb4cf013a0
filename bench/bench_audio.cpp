// Decoder throughput against the ffmpeg tool, CPU and memory while playing in real time.
// The input files are written by the test fixtures' own encoder, so only the ratio needs
// the ffmpeg tool; when it is missing that line says so.
#include "BenchReport.h"
#include "helper_AudioFixtures.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioQueue.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/QXAudioEngine.h"
#include "player/TQFFmpeg.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
double cpuSeconds()
{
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
    QElapsedTimer t;
    t.start();
    TQFFmpeg dec;
    if (!dec.initWithDSDFileName(path.toUtf8().constData(), rate))
        return -1;
    bool eof = false;
    *bytes = 0;
    while (!eof)
        *bytes += dec.readDSDFileIsEOF(&eof).size();
    return t.nsecsElapsed() / 1e9;
}

double toolSeconds(const QString &ffmpeg, const QString &path, int rate)
{
    QElapsedTimer t;
    t.start();
    const int rc = QProcess::execute(ffmpeg, {"-v", "quiet", "-i", path, "-f", "s16le", "-ac", "2", "-ar", QString::number(rate), "-y",
                                              "/dev/null"});
    return rc == 0 ? t.nsecsElapsed() / 1e9 : -1;
}

// CPU share of one core over `ms` of playing (after a settling time), and the RSS then.
struct Load {
    double cpuPercent;
    long rss;
};
Load measure(int ms)
{
    QThread::msleep(500);   // past the first fill of the buffers
    const double c0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    QThread::msleep(ulong(ms));
    return {100 * (cpuSeconds() - c0) / (t.nsecsElapsed() / 1e9), rssKb()};
}

class Repeat : public cwaudio::AudioFilePlayerDelegate
{
public:
    QString path;
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *) override { return QUrl::fromLocalFile(path); }
};

long g_baseRss = 0;   // the process before any audio work

void loadRows(const char *output, const char *what, const Load &l)
{
    const QString where = QString::fromUtf8(output).remove(QLatin1Char(':'));
    cwbench::rowBelow(QStringLiteral("CPU playing %1, %2").arg(QLatin1String(what), where), l.cpuPercent, 2,
                      QStringLiteral("% of a core"), 2);
    cwbench::rowBelow(QStringLiteral("memory over idle playing %1, %2").arg(QLatin1String(what), where),
                      double(l.rss - g_baseRss) / 1024.0, 60, QStringLiteral("MB"));
}

void playBoth(const char *output, const QString &flac, const QString &slice, int ms)
{
    {
        QXAudioEngine engine;
        engine.prepareToPlayDSD(flac);
        engine.playDSD();
        const Load l = measure(ms);
        printf("%-34s local FLAC (engine):          CPU %5.2f %% of one core (aim < 2 %%), RSS %ld kB, %+ld kB over the idle process"
               " (aim < 60 MB)\n",
               output, l.cpuPercent, l.rss, l.rss - g_baseRss);
        loadRows(output, "local FLAC", l);
        engine.playStop();
    }
    {
        Repeat d;
        d.path = slice;
        cwaudio::AudioFilePlayer p;
        p.setDelegate(&d);
        p.play(QUrl::fromLocalFile(slice));
        const Load l = measure(ms);
        printf("%-34s sliced stream (file player):  CPU %5.2f %% of one core (aim < 2 %%), RSS %ld kB, %+ld kB over the idle process"
               " (aim < 60 MB)\n",
               output, l.cpuPercent, l.rss, l.rss - g_baseRss);
        loadRows(output, "sliced stream", l);
        p.stop();
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_baseRss = rssKb();
    printf("idle process (Qt and the linked libraries, no audio yet): RSS %ld kB\n", g_baseRss);
    QTemporaryDir dir;
    const QString flac = dir.path() + "/bench.flac", slice = dir.path() + "/slice.flac";
    fixtures::Spec s;
    s.frames = 44100 * 120;
    s.signal = fixtures::sweep(s.frames, 44100);
    fixtures::Spec sl = s;
    sl.frames = 44100 * 10;
    sl.signal = fixtures::sweep(sl.frames, 44100);
    QString error;
    if (!fixtures::writeAudio(flac, s, &error) || !fixtures::writeAudio(slice, sl, &error)) {
        printf("bench_audio: could not write the input: %s\n", qPrintable(error));
        return 1;
    }

    // Throughput: decode + convert to s16 stereo, at the file's rate and resampled to 48 kHz.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    for (int rate : {44100, 48000}) {
        qint64 bytes = 0;
        const double ours = decodeSeconds(flac, rate, &bytes);
        if (ffmpeg.isEmpty()) {
            printf("decode+convert 120 s FLAC to %d Hz: ours %.3f s; ratio skipped: the ffmpeg tool is not installed\n", rate, ours);
            continue;
        }
        const double tool = toolSeconds(ffmpeg, flac, rate);
        printf("decode+convert 120 s FLAC to %d Hz: ours %.3f s, ffmpeg -f s16le %.3f s, throughput ratio %.2fx (aim >= 0.8x), %lld bytes\n",
               rate, ours, tool, tool / ours, static_cast<long long>(bytes));
    }

    const int playMs = 5000;
    printf("after writing the input and the throughput runs: RSS %ld kB\n", rssKb());
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    playBoth("null queue in real time:", flac, slice, playMs);

    cwaudio::AudioQueue::setFactory({});
    cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    if (qEnvironmentVariableIsSet("CW_PULSE_NULL_SINK") && cwaudio::AudioDevice::defaultNominalSampleRate() > 0)
        playBoth("QAudioSink -> PulseAudio null sink:", flac, slice, playMs);
    else
        printf("QAudioSink: skipped, no PulseAudio null sink (source scripts/pulse-null; cw_pulse_start)\n");
    return 0;
}
