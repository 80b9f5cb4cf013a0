/*
 * Decodes FLAC to raw 16-bit samples with FFmpeg and compares such samples with the generated
 * slice signal. Decoding happens in decodeFlacFile(), which takes frames out after each packet it
 * sends; decodeFlacBytes() reaches it by way of a temporary file. firstMismatch() works on its own
 * and expects stereo frames of 4 bytes.
 */
#include "helper_playback_pcm.h"
#include "slices/SliceSignal.h"

#include <QFile>
#include <QTemporaryFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pbtest {

namespace {
// FFmpeg's free functions take the address of a pointer and null it, so each deleter passes the
// address of its own parameter.
struct FmtDel
{
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct CtxDel
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PktDel
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrmDel
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
} // namespace

QByteArray decodeFlacFile(const QString &path, int *sampleRate, int *channels)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    // Ownership is taken only after a successful open; on failure FFmpeg has already freed the
    // context.
    std::unique_ptr<AVFormatContext, FmtDel> fmt(raw);
    if (avformat_find_stream_info(fmt.get(), nullptr) < 0)
        return {};
    const int si = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (si < 0)
        return {};
    const AVCodec *codec = avcodec_find_decoder(fmt->streams[si]->codecpar->codec_id);
    std::unique_ptr<AVCodecContext, CtxDel> ctx(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(ctx.get(), fmt->streams[si]->codecpar);
    // Only interleaved 16-bit output is accepted, since drain() copies data[0] alone. A 24-bit
    // FLAC decodes to 32-bit samples and so yields an empty result.
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0 || ctx->sample_fmt != AV_SAMPLE_FMT_S16)
        return {};
    if (sampleRate)
        *sampleRate = ctx->sample_rate;
    if (channels)
        *channels = ctx->ch_layout.nb_channels;
    std::unique_ptr<AVPacket, PktDel> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrmDel> frame(av_frame_alloc());
    QByteArray out;
    auto drain = [&] {
        while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
            // Two bytes a sample for each channel: a stereo frame of 4096 samples adds 16384
            // bytes.
            out.append(reinterpret_cast<const char *>(frame->data[0]),
                       frame->nb_samples * ctx->ch_layout.nb_channels * 2);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(fmt.get(), pkt.get()) >= 0) {
        if (pkt->stream_index == si && avcodec_send_packet(ctx.get(), pkt.get()) >= 0)
            drain();
        av_packet_unref(pkt.get());
    }
    // A null packet tells the decoder that the input has ended, so it hands out the frames it
    // still holds.
    avcodec_send_packet(ctx.get(), nullptr);
    drain();
    return out;
}

QByteArray decodeFlacBytes(const QByteArray &bytes, int *sampleRate, int *channels)
{
    QTemporaryFile f;
    if (!f.open())
        return {};
    f.write(bytes);
    // The file is opened again by name, so the bytes must have left Qt's write buffer.
    f.flush();
    return decodeFlacFile(f.fileName(), sampleRate, channels);
}

qint64 firstMismatch(const QByteArray &pcm, qint64 seed, qint64 firstFrame)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    // Empty input compares nothing and returns -1, and a trailing part of a frame is ignored. The
    // index returned counts from the start of pcm, not from firstFrame.
    const qint64 frames = pcm.size() / 4;
    for (qint64 i = 0; i < frames; ++i)
        if (s[2 * i] != SliceSignal::sample(seed, firstFrame + i, 0)
            || s[2 * i + 1] != SliceSignal::sample(seed, firstFrame + i, 1))
            return i;
    return -1;
}

} // namespace pbtest
