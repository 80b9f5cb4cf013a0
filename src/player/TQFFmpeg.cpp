#include "player/TQFFmpeg.h"
#include "platform/TQFilePath.h"
#include "platform/TQTrace.h"
#include "platform/audio/AudioDevice.h"
#include "player/PlayerLog.h"
#include "player/TQFlacStreamLength.h"
#include "player/TQLegacyTagText.h"
#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using cwaudio::AudioDecoder;
using cwaudio::FormatContextPtr;
using cwaudio::openInput;
namespace ff = cwaudio::ff;

namespace {

// Opens the file and reads its stream information; `infoOk` tells whether that worked.
FormatContextPtr openForFacts(const char *path, bool *infoOk)
{
    FormatContextPtr fmt = openInput(path);
    if (!fmt) {
        qCWarning(cwPlayer, "error: avformat_open_input()");
        return fmt;
    }
    *infoOk = cwaudio::findStreamInfo(fmt.get()) >= 0;
    if (!*infoOk)
        qCWarning(cwPlayer, "error: avformat_find_stream_info()");
    return fmt;
}

const AVCodecParameters *firstAudio(AVFormatContext *fmt)
{
    const int i = AudioDecoder::findAudioStream(fmt);
    return i < 0 ? nullptr : fmt->streams[i]->codecpar;
}

// `fact` of the file's first audio stream, or `none` when the file or the stream is missing.
template <typename T, typename Fact> T firstAudioFact(const char *path, T none, Fact fact)
{
    bool info = false;
    FormatContextPtr fmt = openForFacts(path, &info);
    const AVCodecParameters *par = fmt ? firstAudio(fmt.get()) : nullptr;
    return par ? fact(par) : none;
}

// What a library file's first bytes plainly say it is. Opening it as that format skips
// FFmpeg's probe of every format it knows; anything less plain is probed as before.
struct Sniffed
{
    cwaudio::InputKind kind = cwaudio::InputKind::Probe;
    int mp3Rate = 0; // of the first frame, which follows the ID3v2 tag
};

quint32 bigEndian32(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// Hz of an MPEG audio frame header; 0 if it is not one.
int mpegAudioRate(quint32 h)
{
    const quint32 version = (h >> 19) & 3;
    const quint32 rateIndex = (h >> 10) & 3;
    if ((h & 0xffe00000) != 0xffe00000 || version == 1 || ((h >> 17) & 3) == 0 || ((h >> 12) & 15) == 15
        || rateIndex == 3)
        return 0;
    static constexpr int rates[] = {44100, 48000, 32000};
    return rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
}

Sniffed sniff(int fd)
{
    Sniffed s;
    unsigned char head[16];
    const bool full = ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
    if (full && memcmp(head, "fLaC", 4) == 0) {
        s.kind = cwaudio::InputKind::Flac;
    } else if (full && memcmp(head, "DSD ", 4) == 0 && head[4] == 28 && !head[5] && !head[6] && !head[7] && !head[8]
               && !head[9] && !head[10] && !head[11]) {
        s.kind = cwaudio::InputKind::Dsf;
    } else if (full && memcmp(head, "ID3", 3) == 0 && head[3] != 0xff && head[4] != 0xff
               && ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
        const off_t tagEnd = off_t(10) + (off_t(head[6]) << 21 | off_t(head[7]) << 14 | off_t(head[8]) << 7 | head[9])
                             + ((head[5] & 0x10) ? 10 : 0);
        unsigned char next[4];
        if (::pread(fd, next, sizeof next, tagEnd) == ssize_t(sizeof next)) {
            if (memcmp(next, "fLaC", 4) == 0) {
                s.kind = cwaudio::InputKind::Flac;
            } else if ((s.mp3Rate = mpegAudioRate(bigEndian32(next))) > 0) {
                s.kind = cwaudio::InputKind::Mp3;
            }
        }
    }
    return s;
}

// A library file opened for its tags. When its first bytes name the format, FFmpeg reads it
// through a small buffer on the descriptor the sniff used: the tags sit at the start (or, for
// ID3v1 and DSF, are sought), and FFmpeg's own 32 KiB buffer costs more than the header.
class TagInput
{
public:
    explicit TagInput(const char *path)
    {
        // Only a regular file: a FIFO would block the open, a device would never end.
        if (!TQFilePath::isRegularFile(QByteArray(path)))
            return;
        // Closed through Qt: a close() of our own would bind to whichever loaded library
        // exports that name first (the web engine does), pulling it into the program. Opened by
        // its bytes, which need not be UTF-8.
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 && m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            struct stat st;
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                m_fd = fd;
                m_sniffed = sniff(m_fd);
            }
        }
        if (m_sniffed.kind != cwaudio::InputKind::Probe && !openOwn(path)) {
            dropOwnReader();
            m_sniffed = {};
        }
        // FFmpeg probes the file through a reader of its own; the descriptor stays for the tags
        // read beside FFmpeg.
        if (!m_fmt) {
            dropOwnReader();
            m_fmt = openInput(path);
        }
    }
    ~TagInput() { closeOwn(); }
    TagInput(const TagInput &) = delete;
    TagInput &operator=(const TagInput &) = delete;

    AVFormatContext *get() const { return m_fmt.get(); }
    const Sniffed &sniffed() const { return m_sniffed; }
    // The file's descriptor, or -1 when it is no regular file that could be opened.
    int fd() const { return m_fd; }

private:
    static constexpr int kBufferSize = 4096;

    static int readPacket(void *opaque, uint8_t *buf, int size)
    {
        const ssize_t n = ::read(*static_cast<int *>(opaque), buf, size_t(size));
        return n > 0 ? int(n) : n == 0 ? AVERROR_EOF : AVERROR(errno);
    }
    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        const int fd = *static_cast<int *>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat st;
            return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        }
        const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : int64_t(at);
    }

    bool openOwn(const char *path)
    {
        const AVInputFormat *format = ff::av_find_input_format(m_sniffed.kind == cwaudio::InputKind::Flac  ? "flac"
                                                               : m_sniffed.kind == cwaudio::InputKind::Mp3 ? "mp3"
                                                                                                           : "dsf");
        if (!cwaudio::flacBlocksWithinFile(m_fd))
            return false;
        auto *buffer = static_cast<unsigned char *>(ff::av_malloc(kBufferSize));
        if (!format || !buffer || ::lseek(m_fd, 0, SEEK_SET) != 0) {
            ff::av_free(buffer);
            return false;
        }
        m_pb = ff::avio_alloc_context(buffer, kBufferSize, 0, &m_fd, &readPacket, nullptr, &seek);
        AVFormatContext *raw = m_pb ? ff::avformat_alloc_context() : nullptr;
        if (!m_pb)
            ff::av_free(buffer);
        if (!raw)
            return false;
        raw->pb = m_pb;
        raw->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure FFmpeg frees the context, not our reader.
        if (ff::avformat_open_input(&raw, path, format, nullptr) < 0)
            return false;
        m_fmt.reset(raw);
        if (!cwaudio::withinRealLimits(m_fmt.get())) {
            m_fmt.reset();
            return false;
        }
        return true;
    }
    void dropOwnReader()
    {
        m_fmt.reset();
        if (m_pb) {
            ff::av_freep(&m_pb->buffer);
            ff::avio_context_free(&m_pb);
        }
    }
    void closeOwn()
    {
        dropOwnReader();
        m_file.close();
        m_fd = -1;
    }

    QFile m_file;
    int m_fd = -1;
    AVIOContext *m_pb = nullptr;
    Sniffed m_sniffed;
    FormatContextPtr m_fmt;
};

// Rate and bits of the first audio stream from what opening the file already read, for
// the formats whose header holds them: FFmpeg's stream analysis decodes frames (and the
// cover) to learn the same two numbers. False when they must come from that analysis.
bool headerFacts(const Sniffed &sniffed, const AVCodecParameters *par, double *rate, long long *bits)
{
    if (!par)
        return false;
    switch (sniffed.kind) {
    case cwaudio::InputKind::Flac: {
        // STREAMINFO: 20 bits of rate, 3 of channels, 5 of bits per sample less one.
        if (par->codec_id != AV_CODEC_ID_FLAC || par->extradata_size < 34)
            return false;
        const unsigned char *e = par->extradata;
        const int hz = int((quint32(e[10]) << 16 | quint32(e[11]) << 8 | e[12]) >> 4);
        const int bps = ((e[12] & 1) << 4 | e[13] >> 4) + 1;
        if (hz <= 0 || bps < 4)
            return false;
        *rate = hz;
        *bits = bps;
        return true;
    }
    case cwaudio::InputKind::Mp3:
        if (par->codec_id != AV_CODEC_ID_MP3)
            return false;
        *rate = sniffed.mp3Rate;
        *bits = par->bits_per_raw_sample;
        return true;
    case cwaudio::InputKind::Dsf:
        if (par->sample_rate <= 0)
            return false;
        *rate = par->sample_rate;
        *bits = par->bits_per_raw_sample;
        return true;
    case cwaudio::InputKind::Probe:
        break;
    }
    return false;
}

bool validUtf8(const char *s)
{
    QStringDecoder dec(QStringDecoder::Utf8);
    (void)dec.decode(QByteArrayView(s));
    return !dec.hasError();
}

// At most kMaxTagLength units, never half a surrogate pair.
QString cutTag(QString text)
{
    if (text.size() <= TQFFmpeg::kMaxTagLength)
        return text;
    qsizetype length = TQFFmpeg::kMaxTagLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    text.truncate(length);
    return text;
}

// The bytes of the file's attached picture; empty when it has none.
QByteArray attachedPicture(const AVFormatContext *fmt)
{
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream *st = fmt->streams[i];
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            return QByteArray(reinterpret_cast<const char *>(st->attached_pic.data), st->attached_pic.size);
    }
    return QByteArray();
}

// Seconds of a FLAC stream whose header gives no length, from its last frame; 0 when that too
// cannot be found, or the stream is no FLAC.
double lengthFromTheStream(const AVFormatContext *fmt, const char *path)
{
    const int i = AudioDecoder::findAudioStream(const_cast<AVFormatContext *>(fmt));
    const AVCodecParameters *par = i < 0 ? nullptr : fmt->streams[i]->codecpar;
    if (!par || par->codec_id != AV_CODEC_ID_FLAC || par->sample_rate <= 0 || par->extradata_size < 34)
        return 0;
    const char *file = std::strncmp(path, "file://", 7) == 0 ? path + 7 : path;
    const qint64 samples = TQFlacStreamLength::totalSamples(QByteArray(file),
                                                            QByteArray(reinterpret_cast<const char *>(par->extradata),
                                                                       34));
    return samples > 0 ? double(samples) / par->sample_rate : 0;
}

bool lengthKnown(const AVFormatContext *fmt)
{
    return fmt->duration != AV_NOPTS_VALUE && fmt->duration >= 0;
}

} // namespace

QString TQFFmpeg::basicInfoLabel(int codecId, int sampleRate, int bits)
{
    switch (codecId) {
    case AV_CODEC_ID_FLAC:
        return QString::asprintf("FLAC|%.01fkhz/%dbit", sampleRate / 1000.0, bits);
    case AV_CODEC_ID_MP3:
        return QString::asprintf("MP3|%.01fkhz/%dbit", sampleRate / 1000.0, bits);
    case AV_CODEC_ID_ADPCM_IMA_WAV:
        return QString::asprintf("WAV|%.01fkhz/%dbit", sampleRate / 1000.0, bits);
    case AV_CODEC_ID_DSD_LSBF:
    case AV_CODEC_ID_DSD_MSBF:
    case AV_CODEC_ID_DSD_LSBF_PLANAR:
    case AV_CODEC_ID_DSD_MSBF_PLANAR: {
        QString mhz = QString::asprintf("%.02f", sampleRate / 1000.0 / 1000.0 * 8);
        mhz.chop(1);
        return QStringLiteral("DSD|%1Mhz/%2bit").arg(mhz).arg(bits == 0 ? 1 : bits);
    }
    default:
        return QString();
    }
}

double TQFFmpeg::readMusicSampleRate(const char *path)
{
    return firstAudioFact(path, 0.0, [](const AVCodecParameters *par) { return double(par->sample_rate); });
}

qint64 TQFFmpeg::readMusicBitRate(const char *path)
{
    return firstAudioFact(path, qint64(1),
                          [](const AVCodecParameters *par) { return qint64(par->bits_per_raw_sample); });
}

QString TQFFmpeg::readMusicBasicInfo(const char *path)
{
    bool info = false;
    FormatContextPtr fmt = openForFacts(path, &info);
    if (!fmt || !info)
        return QString();
    const AVCodecParameters *par = firstAudio(fmt.get());
    // A stream with no rate is not audio that can be read (a text file named .flac).
    if (!par || par->sample_rate <= 0)
        return QString();
    return basicInfoLabel(par->codec_id, par->sample_rate, par->bits_per_raw_sample);
}

qint64 TQFFmpeg::fethchDuration(const char *path)
{
    bool info = false;
    FormatContextPtr fmt = openForFacts(path, &info);
    if (!fmt || !info)
        return -1;
    if (!lengthKnown(fmt.get())) {
        const double seconds = lengthFromTheStream(fmt.get(), path);
        return seconds > 0 ? qint64(seconds) : -1;
    }
    return qint64(fmt->duration / 1000000);
}

QVariantMap TQFFmpeg::ReadMusicInfo(const char *path)
{
    QVariantMap dict;
    const TagInput input(path);
    AVFormatContext *const fmt = input.get();
    if (!fmt) {
        qCWarning(cwPlayer, "Fail to open file");
        return dict;
    }
    double rate = 0;
    long long bits = 1;
    const bool known = headerFacts(input.sniffed(), firstAudio(fmt), &rate, &bits);
    if (!known && cwaudio::findStreamInfo(fmt) < 0)
        qCWarning(cwPlayer, "error: avformat_find_stream_info()");
    // Texts the tag marks Latin-1, which FFmpeg cannot tell from what they hold (GBK, often).
    const QHash<QByteArray, QString> latin1Marked = TQLegacyTagText::latin1MarkedTexts(input.fd());
    const AVDictionaryEntry *tag = nullptr;
    while ((tag = ff::av_dict_get(fmt->metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) {
        qCDebug(cwTrace, "KEY:%s , VALUE: %s", tag->key, tag->value);
        const auto marked = latin1Marked.constFind(QByteArray(tag->value));
        if (marked == latin1Marked.constEnd() && !validUtf8(tag->value))
            continue;
        // Keys as they are, lower-cased: "album_artist" or "artistsort" must not take the
        // place of the artist.
        dict.insert(QString::fromUtf8(tag->key).toLower(),
                    cutTag(marked != latin1Marked.constEnd() ? *marked : QString::fromUtf8(tag->value)));
    }
    dict.insert(QStringLiteral("cover"), attachedPicture(fmt));
    // The same facts readMusicSampleRate and readMusicBitRate give, from the context already
    // open: a library scan reads thousands of files.
    if (!known) {
        const AVCodecParameters *par = firstAudio(fmt);
        rate = par ? double(par->sample_rate) : 0.0;
        bits = par ? static_cast<long long>(par->bits_per_raw_sample) : 1;
    }
    dict.insert(QStringLiteral("samplerate"), QString::asprintf("%.01f", rate / 1000));
    dict.insert(QStringLiteral("bitrate"), QString::asprintf("%lld", bits));
    return dict;
}

QByteArray TQFFmpeg::readMusicCover(const char *path)
{
    const TagInput input(path);
    return input.get() ? attachedPicture(input.get()) : QByteArray();
}

TQFFmpeg::TQFFmpeg()
{
    fetchSampleRate();
}

TQFFmpeg::~TQFFmpeg() = default;

void TQFFmpeg::fetchSampleRate()
{
    const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
    if (rate < 0) {
        qCWarning(cwPlayer, "Error in AudioObjectGetPropertyData: %d", -1);
        return;
    }
    m_sampleRate = rate;
    qCDebug(cwPlayer, "sample rate %f", m_sampleRate);
}

bool TQFFmpeg::initWithDSDFileName(const char *path, int outputRate, const cwaudio::OpenInterrupt *interrupt)
{
    if (outputRate > 0)
        m_sampleRate = outputRate;
    m_sample_rate = int(m_sampleRate);
    m_ended = false;
    m_tailHeld = false;
    if (m_sample_rate <= 0)
        return false;
    m_streamSeconds = 0;
    if (!m_decoder.open(TQFilePath::fromNative(QByteArray(path)), m_sample_rate, false, nullptr,
                        cwaudio::InputKind::Probe, interrupt))
        return false;
    m_streamSeconds = lengthKnown(m_decoder.formatContext()) ? m_decoder.durationSeconds()
                                                             : lengthFromTheStream(m_decoder.formatContext(), path);
    return true;
}

QByteArray TQFFmpeg::readDSDFileIsEOF(bool *eof)
{
    if (eof)
        *eof = false;
    QByteArray block;
    if (!m_decoder.isOpen() || m_ended) {
        if (eof)
            *eof = true;
        return takeHeldTail();
    }
    const bool hold = m_holdsTail && m_decoder.isDsd();
    if (m_decoder.read(kPacketsPerRead, block, !hold) == AudioDecoder::Status::EndOfFile) {
        m_ended = true;
        m_tailHeld = hold;
        if (eof)
            *eof = true;
    }
    return block;
}

QByteArray TQFFmpeg::takeHeldTail()
{
    QByteArray tail;
    if (m_tailHeld) {
        m_tailHeld = false;
        m_decoder.converter().drain(tail);
    }
    return tail;
}

bool TQFFmpeg::continueFrom(TQFFmpeg &previous)
{
    if (!previous.m_tailHeld || m_ended || !m_decoder.continueFrom(previous.m_decoder))
        return false;
    previous.m_tailHeld = false;
    return true;
}

void TQFFmpeg::seekToTime(float seconds, quint64 fileSize)
{
    qCDebug(cwPlayer, "seek time =  %f  ,fileSize = %llu", double(seconds), static_cast<unsigned long long>(fileSize));
    if (m_decoder.seek(double(seconds))) {
        m_ended = false;
        m_tailHeld = false; // the resampler was reset
    }
    qCDebug(cwPlayer, "seek finish");
}

void TQFFmpeg::closeDSDFile()
{
    m_decoder.close();
    m_ended = true;
    m_tailHeld = false;
}
