// Arbitrary bytes as a local music file: through the header checks, the decoder's opening (each
// way a file is opened: probed, or as the FLAC, MP3 or DSF its first bytes name) and the first
// packets into the converter's set-up, and through the scan's reading of the tags.
#include "platform/audio/AudioDecoder.h"
#include "player/TQFFmpeg.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

volatile size_t g_sink = 0;
QByteArray g_path;

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(silence);
    // One file per process, in memory where there is a tmpfs.
    const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = QByteArray(dir) + "/cw-fuzz-decoder-" + QByteArray::number(qint64(getpid())) + ".bin";
    cwaudio::ff::av_log_set_level(AV_LOG_QUIET);
    std::atexit([] { ::unlink(g_path.constData()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the file is opened; the rest is the file.
    const auto kind = cwaudio::InputKind(data[0] % 4);
    FILE *f = std::fopen(g_path.constData(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    cwaudio::AudioDecoder decoder;
    if (decoder.open(QString::fromLocal8Bit(g_path), 44100, false, nullptr, kind)) {
        QByteArray out;
        for (int i = 0; i < 8 && decoder.read(4, out) == cwaudio::AudioDecoder::Status::Data; ++i) {
        }
        g_sink = g_sink + size_t(out.size());
        decoder.seek(0.5);
        decoder.read(2, out);
    }
    if (kind == cwaudio::InputKind::Probe) {
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(g_path.constData());
        g_sink = g_sink + size_t(info.size());
    }
    return 0;
}
