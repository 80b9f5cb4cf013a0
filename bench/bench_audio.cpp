// Decoder throughput against the ffmpeg tool, CPU and memory while playing in real time.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/QXAudioEngine.h"
#include "player/TQFFmpeg.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>

namespace {
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}
long rssKb()
{
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
// Nothing on the main thread is needed while playing; just let time pass.
void spin(int ms)
{
    QThread::msleep(ulong(ms));
}
class Repeat : public cwaudio::AudioFilePlayerDelegate
{
public:
    QString path;
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *) override { return QUrl::fromLocalFile(path); }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString flac = dir.path() + "/bench.flac", slice = dir.path() + "/slice.flac";
    if (QProcess::execute("ffmpeg", {"-v", "quiet", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=120", "-ac", "2",
                                     "-sample_fmt", "s16", "-y", flac})
            != 0
        || QProcess::execute("ffmpeg", {"-v", "quiet", "-i", flac, "-t", "10", "-y", slice}) != 0) {
        printf("bench_audio: ffmpeg could not make the input\n");
        return 1;
    }
    const int rate = 48000;
    // Throughput: ours vs the ffmpeg tool, decode + convert to s16 stereo at 48 kHz.
    QElapsedTimer t;
    t.start();
    qint64 bytes = 0;
    {
        TQFFmpeg dec;
        dec.initWithDSDFileName(flac.toUtf8().constData(), rate);
        bool eof = false;
        while (!eof)
            bytes += dec.readDSDFileIsEOF(&eof).size();
    }
    const double ours = t.nsecsElapsed() / 1e9;
    t.restart();
    QProcess::execute("ffmpeg", {"-v", "quiet", "-i", flac, "-f", "s16le", "-ac", "2", "-ar", QString::number(rate), "-y", "/dev/null"});
    const double tool = t.nsecsElapsed() / 1e9;
    printf("decode+convert 120 s FLAC: ours %.3f s, ffmpeg %.3f s, throughput ratio %.2fx (aim >= 0.8x), %lld bytes\n", ours, tool,
           tool / ours, static_cast<long long>(bytes));

    const bool pulse = qEnvironmentVariableIsSet("CW_PULSE_NULL_SINK");
    if (!pulse) {
        cwaudio::AudioDevice::setNominalSampleRateOverride(rate);
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    }
    printf("output: %s\n", pulse ? "QAudioSink into the PulseAudio null sink" : "null queue in real time");
    const int playMs = 5000;
    {
        QXAudioEngine engine;
        engine.prepareToPlayDSD(flac);
        engine.playDSD();
        spin(500);
        const double c0 = cpuSeconds();
        t.restart();
        spin(playMs);
        const double cpu = (cpuSeconds() - c0) / (t.nsecsElapsed() / 1e9);
        printf("local FLAC, engine: CPU %.2f %% of one core (aim < 2 %%), RSS %ld kB (aim < 60 MB)\n", cpu * 100, rssKb());
        engine.playStop();
        spin(300);
    }
    {
        Repeat d;
        d.path = slice;
        cwaudio::AudioFilePlayer p;
        p.setDelegate(&d);
        p.play(QUrl::fromLocalFile(slice));
        spin(500);
        const double c0 = cpuSeconds();
        t.restart();
        spin(playMs);
        const double cpu = (cpuSeconds() - c0) / (t.nsecsElapsed() / 1e9);
        printf("sliced stream, file player: CPU %.2f %% of one core (aim < 2 %%), RSS %ld kB\n", cpu * 100, rssKb());
        p.stop();
    }
    return 0;
}
