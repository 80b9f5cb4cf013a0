#pragma once
// What the decoder targets share: the fuzzed file on disk (one per process, in memory where there
// is a tmpfs) and its reading as the local road reads a file.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/FFmpegLibrary.h"
#include "player/TQFileOpening.h"
#include "player/TQFileWrapper.h"
#include "player/TQLocalFileRoad.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzzfile {

inline volatile size_t g_sink = 0;
inline QByteArray g_path;
constexpr int kOutputRate = 44100;
// Reads of a whole file at most: a valid header before a long run of zeros may be silence (a
// WAV's PCM) that would decode for minutes.
constexpr int kMostReads = 256;

inline void silence(QtMsgType, const QMessageLogContext &, const QString &)
{
}

inline void initialize()
{
    qInstallMessageHandler(silence);
    // The decoders' own lines (rates, seeks) go to standard output, once an input or more.
    (void)std::freopen("/dev/null", "w", stdout);
    // The output rate is given: no sound server is asked.
    cwaudio::AudioDevice::setNominalSampleRateOverride(kOutputRate);
    const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = QByteArray(dir) + "/cw-fuzz-decoder-" + QByteArray::number(qint64(getpid())) + ".bin";
    cwaudio::ff::av_log_set_level(AV_LOG_QUIET);
    std::atexit([] { ::unlink(g_path.constData()); });
}

// The file: `size` bytes, then `zeros` zero bytes as a hole (a sparse file costs what is read of
// it, not what it claims).
inline bool write(const uint8_t *data, size_t size, uint64_t zeros = 0)
{
    const int fd = ::open(g_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    ok = ok && (zeros == 0 || ::ftruncate(fd, off_t(size + zeros)) == 0);
    ::close(fd);
    return ok;
}

// As the engine plays a local file: opened as it opens each one (TQFileOpening, given up after
// its bound), read through its reader (TQFileWrapper) to the end, seeked and read again.
inline void readAsTheLocalRoad()
{
    cwaudio::OpenInterrupt bound;
    bound.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TQLocalFileRoad::kOpenBoundMs);
    TQFileWrapper reader;
    if (!reader.useOpenedFile(TQFileOpening::openNow(QString::fromLocal8Bit(g_path), kOutputRate, &bound)))
        return;
    bool eof = false;
    for (int i = 0; i < kMostReads && !eof; ++i)
        g_sink = g_sink + size_t(reader.readDataOfLength(4096, &eof).size());
    reader.seekToFileOffset(0.5f, 0.0f);
    g_sink = g_sink + size_t(reader.readDataOfLength(4096, &eof).size());
    reader.closeFile();
}

// As the library's scan reads a file's tags.
inline void readAsTheScan()
{
    g_sink = g_sink + size_t(TQFFmpeg::ReadMusicInfo(g_path.constData()).size());
}

} // namespace fuzzfile
