#include "platform/audio/AudioDecoder.h"
#include "platform/PlatformLog.h"
#include "platform/TQDescriptor.h"
#include "platform/TQFilePath.h"
#include <algorithm>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cwaudio {

bool flacBlocksWithinFile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return true;
    const off_t size = st.st_size;
    unsigned char h[10];
    off_t at = 0;
    // FFmpeg passes an ID3v2 tag in front of any format.
    if (::pread(fd, h, sizeof h, 0) == ssize_t(sizeof h) && std::memcmp(h, "ID3", 3) == 0
        && ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0)
        at = 10 + (off_t(h[6]) << 21 | off_t(h[7]) << 14 | off_t(h[8]) << 7 | h[9]) + ((h[5] & 0x10) ? 10 : 0);
    if (::pread(fd, h, 4, at) != 4 || std::memcmp(h, "fLaC", 4) != 0)
        return true;
    at += 4;
    // Real files have a handful of blocks; past that FFmpeg judges the rest itself.
    for (int block = 0; block < 256; ++block) {
        if (::pread(fd, h, 4, at) != 4)
            return true;
        const int type = h[0] & 0x7f;
        const off_t length = off_t(h[1]) << 16 | off_t(h[2]) << 8 | h[3];
        at += 4;
        const bool readWhole = type == 0 || type == 4 || type == 5 || type == 6;
        if (readWhole && at + length > size)
            return false;
        if (h[0] & 0x80)
            return true;
        at += length;
    }
    return true;
}

namespace {
// FFmpeg's interrupt callback: its opaque is the context, whose own opaque is the interrupt.
int openInterrupted(void *context)
{
    const auto *fmt = static_cast<AVFormatContext *>(context);
    const auto *interrupt = static_cast<const OpenInterrupt *>(fmt->opaque);
    return interrupt && (interrupt->due() || interrupt->pastReadLimit(fmt->pb)) ? 1 : 0;
}
} // namespace

FormatContextPtr openInput(const char *path, InputKind kind, const OpenInterrupt *interrupt)
{
    // Only a regular file: a FIFO or a device named like music would block the open or the
    // reads for good. The name may come as a file url.
    const char *file = std::strncmp(path, "file://", 7) == 0 ? path + 7
                       : std::strncmp(path, "file:", 5) == 0 ? path + 5
                                                             : path;
    if (!TQFilePath::isRegularFile(QByteArray(file))) {
        qCWarning(cwPlatform, "error: not a regular file");
        return {};
    }
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const bool blocksFit = fd < 0 || flacBlocksWithinFile(fd);
    TQDescriptor::close(fd);
    if (!blocksFit) {
        qCWarning(cwPlatform, "error: a FLAC metadata block runs past the end of the file");
        return {};
    }
    const AVInputFormat *format = nullptr;
    if (kind != InputKind::Probe) {
        format = ff::av_find_input_format(kind == InputKind::Flac ? "flac" : kind == InputKind::Mp3 ? "mp3" : "dsf");
        if (!format)
            return {};
    }
    // No network or other protocol can be reached through a file name.
    AVDictionary *options = nullptr;
    ff::av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext *raw = ff::avformat_alloc_context();
    if (!raw) {
        ff::av_dict_free(&options);
        return {};
    }
    raw->opaque = const_cast<OpenInterrupt *>(interrupt);
    raw->interrupt_callback.callback = &openInterrupted;
    raw->interrupt_callback.opaque = raw;
    // On failure FFmpeg frees the context.
    const int r = ff::avformat_open_input(&raw, path, format, &options);
    ff::av_dict_free(&options);
    if (r < 0)
        return {};
    FormatContextPtr fmt(raw);
    if (!withinRealLimits(fmt.get())) {
        qCWarning(cwPlatform, "error: no real audio format in the header");
        return {};
    }
    return fmt;
}

int findStreamInfo(AVFormatContext *fmt)
{
    if (!fmt)
        return AVERROR(EINVAL);
    OpenInterrupt bound;
    bound.also = static_cast<const OpenInterrupt *>(fmt->opaque);
    bound.readLimit = (fmt->pb ? fmt->pb->bytes_read : 0) + AudioDecoder::kMaxBytesWithoutAudio;
    void *const before = fmt->opaque;
    fmt->opaque = &bound;
    const int r = ff::avformat_find_stream_info(fmt, nullptr);
    fmt->opaque = before;
    return r;
}

namespace {

bool isDsd(int codecId)
{
    return codecId == AV_CODEC_ID_DSD_LSBF || codecId == AV_CODEC_ID_DSD_MSBF || codecId == AV_CODEC_ID_DSD_LSBF_PLANAR
           || codecId == AV_CODEC_ID_DSD_MSBF_PLANAR;
}

// DSD rates count bytes a second a channel: DSD512 of the 48 kHz family is 24.576 MHz.
constexpr int kMaxDsdRate = 512 * 48000 / 8;
constexpr int kMaxPcmRate = 768000;
// The lowest rates real files use are 8 kHz (telephone speech, MPEG 2.5). Below, each sample in
// becomes thousands out at the device's rate: a packet of a 1 Hz file is hundreds of megabytes.
constexpr int kMinRate = 1000;
constexpr int kMaxChannels = 8;
constexpr int kMaxDsdBlockPerChannel = 4096;

} // namespace

bool withinRealLimits(int codecId, int sampleRate, int channels, int blockAlign)
{
    if (sampleRate < 0 || channels < 0 || blockAlign < 0 || channels > kMaxChannels
        || (sampleRate > 0 && sampleRate < kMinRate))
        return false;
    if (isDsd(codecId))
        return sampleRate <= kMaxDsdRate && blockAlign <= kMaxDsdBlockPerChannel * std::max(channels, 1);
    return sampleRate <= kMaxPcmRate;
}

bool withinRealLimits(const AVCodecParameters *par)
{
    return !par || par->codec_type != AVMEDIA_TYPE_AUDIO
           || withinRealLimits(par->codec_id, par->sample_rate, par->ch_layout.nb_channels, par->block_align);
}

bool withinRealLimits(const AVFormatContext *fmt)
{
    for (unsigned i = 0; fmt && i < fmt->nb_streams; ++i) {
        if (!withinRealLimits(fmt->streams[i]->codecpar))
            return false;
    }
    return true;
}

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

int AudioDecoder::findAudioStream(AVFormatContext *fmt)
{
    if (!fmt)
        return -1;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return int(i);
    }
    return -1;
}

void AudioDecoder::close()
{
    m_codec.reset();
    m_fmt.reset();
    m_streamIndex = -1;
    m_draining = false;
    m_ended = false;
    m_skipUntil = -1;
}

bool AudioDecoder::open(const QString &path, int outRate, bool keepConverter, QByteArray *tail, InputKind kind,
                        const OpenInterrupt *interrupt)
{
    close();
    const QByteArray local = TQFilePath::toNative(path);
    m_fmt = openInput(local.constData(), kind, interrupt);
    if (!m_fmt) {
        qCWarning(cwPlatform, "error: avformat_open_input()");
        return false;
    }
    if (findStreamInfo(m_fmt.get()) < 0)
        qCWarning(cwPlatform, "error: avformat_find_stream_info()");
    m_streamIndex = findAudioStream(m_fmt.get());
    if (m_streamIndex < 0) {
        qCWarning(cwPlatform, "error: no audio stream found");
        close();
        return false;
    }
    const AVCodecParameters *par = m_fmt->streams[m_streamIndex]->codecpar;
    const AVCodec *codec = ff::avcodec_find_decoder(par->codec_id);
    if (!codec) {
        qCWarning(cwPlatform, "error: avcodec_find_decoder()");
        close();
        return false;
    }
    m_codec.reset(ff::avcodec_alloc_context3(codec));
    if (!m_codec || ff::avcodec_parameters_to_context(m_codec.get(), par) < 0
        || ff::avcodec_open2(m_codec.get(), codec, nullptr) < 0) {
        qCWarning(cwPlatform, "error: avcodec_open2()");
        close();
        return false;
    }
    // A stream without rate or channels has nothing to play (a text file named .flac opens so);
    // one beyond what real files hold would take memory and time without end.
    if (m_codec->sample_rate <= 0 || m_codec->ch_layout.nb_channels <= 0
        || !withinRealLimits(par->codec_id, m_codec->sample_rate, m_codec->ch_layout.nb_channels,
                             m_codec->block_align)) {
        qCWarning(cwPlatform, "error: no audio in %s", local.constData());
        close();
        return false;
    }
    if (!m_packet)
        m_packet.reset(ff::av_packet_alloc());
    if (!m_frame)
        m_frame.reset(ff::av_frame_alloc());
    // Throw away other streams' packets in the demuxer already.
    for (unsigned i = 0; i < m_fmt->nb_streams; ++i) {
        if (int(i) != m_streamIndex && !(m_fmt->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_fmt->streams[i]->discard = AVDISCARD_ALL;
    }
    // A kept resampler goes on only if the new file's format matches (decided on its
    // first frame, where a different format drains the old one first).
    if (!keepConverter || outRate != m_outRate) {
        if (tail && m_converter.isConfigured())
            m_converter.drain(*tail);
        m_converter.clear();
    }
    m_outRate = outRate;
    // Once open, reads go on however long the open took, as long as they bring audio.
    releaseInterrupt(m_fmt.get());
    m_fmt->opaque = &m_readGuard;
    audioHeard();
    return true;
}

int64_t AudioDecoder::bytesRead() const
{
    return m_fmt && m_fmt->pb ? m_fmt->pb->bytes_read : 0;
}

void AudioDecoder::audioHeard()
{
    m_readGuard.readLimit = bytesRead() + kMaxBytesWithoutAudio;
}

bool AudioDecoder::ensureConverter(QByteArray &out)
{
    const SourceFormat f = SourceFormat::ofFrame(m_frame.get());
    if (m_converter.isConfigured() && m_converter.inputFormat() == f && m_converter.outputRate() == m_outRate)
        return true;
    if (m_converter.isConfigured())
        m_converter.drain(out);
    return m_converter.configure(f, m_outRate);
}

bool AudioDecoder::deliverFrames(QByteArray &out)
{
    for (;;) {
        const int r = ff::avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (r == AVERROR(EAGAIN))
            return true;
        if (r == AVERROR_EOF) {
            m_ended = true;
            return true;
        }
        if (r < 0)
            return false;
        int skip = 0;
        if (m_skipUntil >= 0) {
            const AVStream *st = m_fmt->streams[m_streamIndex];
            int64_t pts = m_frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE)
                pts = m_frame->pts;
            if (pts != AV_NOPTS_VALUE) {
                const int64_t first = ff::av_rescale_q(pts - (st->start_time != AV_NOPTS_VALUE ? st->start_time : 0),
                                                       st->time_base, AVRational{1, m_frame->sample_rate});
                const int64_t end = first + m_frame->nb_samples;
                if (end <= m_skipUntil) {
                    ff::av_frame_unref(m_frame.get());
                    continue;
                }
                if (first < m_skipUntil)
                    skip = int(m_skipUntil - first);
            }
            m_skipUntil = -1;
        }
        audioHeard();
        const bool ok = ensureConverter(out) && m_converter.convert(m_frame.get(), skip, out);
        ff::av_frame_unref(m_frame.get());
        if (!ok)
            return false;
    }
}

AudioDecoder::Status AudioDecoder::read(int maxPackets, QByteArray &out, bool drainConverter)
{
    if (!m_fmt || !m_codec)
        return Status::EndOfFile;
    for (int tries = 0; tries < maxPackets && !m_ended; ++tries) {
        if (m_draining) {
            deliverFrames(out);
            m_ended = true;
            break;
        }
        const int r = ff::av_read_frame(m_fmt.get(), m_packet.get());
        // Once open, only the guard interrupts the reads.
        if (r == AVERROR_EXIT)
            qCWarning(cwPlatform, "error: no audio frame in %lld bytes; the rest of the file is given up as damaged",
                      static_cast<long long>(kMaxBytesWithoutAudio));
        if (r < 0 && isDsd()) {
            // A DSD decoder gives each packet's audio at once: nothing to drain, and left as it is
            // the next file can go on with it (continueFrom).
            m_ended = true;
            break;
        }
        if (r < 0) {
            // End of file (or an unreadable rest): let the decoder give up what it holds.
            ff::avcodec_send_packet(m_codec.get(), nullptr);
            m_draining = true;
            deliverFrames(out);
            m_ended = true;
            break;
        }
        if (m_packet->stream_index != m_streamIndex) {
            ff::av_packet_unref(m_packet.get());
            continue;
        }
        const int s = ff::avcodec_send_packet(m_codec.get(), m_packet.get());
        ff::av_packet_unref(m_packet.get());
        if (s < 0 && s != AVERROR(EAGAIN)) {
            qCWarning(cwPlatform, "error: avcodec_send_packet()");
            continue;
        }
        if (!deliverFrames(out))
            qCWarning(cwPlatform, "error: avcodec_receive_frame()");
    }
    if (!m_ended)
        return Status::Data;
    if (drainConverter)
        m_converter.drain(out);
    return Status::EndOfFile;
}

bool AudioDecoder::seek(double seconds)
{
    if (!m_fmt || !m_codec)
        return false;
    if (seconds < 0)
        seconds = 0;
    const AVStream *st = m_fmt->streams[m_streamIndex];
    const int64_t ts = int64_t(seconds * AV_TIME_BASE);
    // FFmpeg reads to find where it lands; on a damaged file that too must end.
    audioHeard();
    if (ff::avformat_seek_file(m_fmt.get(), -1, INT64_MIN, ts, ts, 0) < 0
        && ff::av_seek_frame(m_fmt.get(), -1, ts, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    ff::avcodec_flush_buffers(m_codec.get());
    audioHeard();
    m_converter.reset();
    m_draining = false;
    m_ended = false;
    const int rate = st->codecpar->sample_rate > 0 ? st->codecpar->sample_rate : m_codec->sample_rate;
    m_skipUntil = int64_t(std::llround(seconds * rate));
    return true;
}

bool AudioDecoder::isDsd() const
{
    return m_codec && cwaudio::isDsd(m_codec->codec_id);
}

bool AudioDecoder::continueFrom(AudioDecoder &previous)
{
    if (!isDsd() || !previous.isDsd() || !previous.m_ended || previous.m_codec->codec_id != m_codec->codec_id
        || previous.m_codec->sample_rate != m_codec->sample_rate
        || ff::av_channel_layout_compare(&previous.m_codec->ch_layout, &m_codec->ch_layout) != 0
        || previous.m_outRate != m_outRate || m_skipUntil >= 0)
        return false;
    m_codec = std::move(previous.m_codec);
    m_converter = std::move(previous.m_converter);
    previous.close();
    return true;
}

double AudioDecoder::durationSeconds() const
{
    if (!m_fmt || m_fmt->duration == AV_NOPTS_VALUE || m_fmt->duration < 0)
        return 0;
    return double(m_fmt->duration) / AV_TIME_BASE;
}

int AudioDecoder::sourceSampleRate() const
{
    return m_codec ? m_codec->sample_rate : 0;
}

} // namespace cwaudio
