/*
 * Turns a run of generated samples into the bytes of a FLAC file by running the libavcodec encoder
 * and the libavformat muxer over a temporary file and reading that file back. The order is fixed:
 * the encoder opens before its parameters are copied to the stream, the header goes out before the
 * first packet, and the encoder is flushed before the trailer. A failing step returns an empty
 * array, and the deleters and the temporary directory clean up what had been set up by then.
 */
#include "slices/FlacSliceEncoder.h"
#include "slices/SliceSignal.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {

struct CodecCtxDel
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameDel
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketDel
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FormatDel
{
    void operator()(AVFormatContext *f) const
    {
        // pb stays null until avio_open succeeds, and avio_closep sets it back to null, so a
        // context closed by hand is not closed twice.
        if (f->pb)
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

using CodecCtxPtr = std::unique_ptr<AVCodecContext, CodecCtxDel>;
using FramePtr = std::unique_ptr<AVFrame, FrameDel>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDel>;
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDel>;

// Passes on every packet the encoder has ready. EAGAIN (it wants more input) and EOF (it is fully
// flushed) both count as success. One packet serves all rounds, because the muxer takes over its
// reference and leaves it blank.
bool drain(AVCodecContext *enc, AVFormatContext *fmt, AVStream *st, AVPacket *pkt)
{
    for (;;) {
        const int r = avcodec_receive_packet(enc, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        // Writing the header may change the stream's time base, so timestamps counted in samples
        // are converted before they reach the muxer.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        if (av_interleaved_write_frame(fmt, pkt) < 0)
            return false;
    }
}

} // namespace

QByteArray FlacSliceEncoder::encode(const SliceStream &stream, qint64 firstFrame, qint64 frameCount)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QByteArray path = dir.filePath(QStringLiteral("slice.flac")).toLocal8Bit();

    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_FLAC);
    if (!codec) {
        qWarning() << "FLAC encoder missing";
        return {};
    }
    CodecCtxPtr enc(avcodec_alloc_context3(codec));
    const bool wide = stream.sampleBit > 16;
    enc->sample_fmt = wide ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16;
    // The samples sit in 32-bit words; this says that only their top 24 bits count.
    if (wide)
        enc->bits_per_raw_sample = 24;
    enc->sample_rate = stream.sampleRate;
    av_channel_layout_default(&enc->ch_layout, stream.channels);
    enc->time_base = AVRational{1, stream.sampleRate};

    AVFormatContext *rawFmt = nullptr;
    if (avformat_alloc_output_context2(&rawFmt, nullptr, "flac", path.constData()) < 0 || !rawFmt)
        return {};
    FormatPtr fmt(rawFmt);
    // Has to be set before avcodec_open2, which reads the flags.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc.get(), codec, nullptr) < 0) {
        qWarning() << "FLAC encoder did not open";
        return {};
    }
    AVStream *st = avformat_new_stream(fmt.get(), nullptr);
    if (!st || avcodec_parameters_from_context(st->codecpar, enc.get()) < 0)
        return {};
    st->time_base = enc->time_base;
    if (avio_open(&fmt->pb, path.constData(), AVIO_FLAG_WRITE) < 0)
        return {};
    if (avformat_write_header(fmt.get(), nullptr) < 0)
        return {};

    FramePtr frame(av_frame_alloc());
    PacketPtr pkt(av_packet_alloc());
    // A frame_size of 0 means the encoder names no block size. With blocks of 4096, 44100 frames
    // make ten full blocks and a last one of 3140.
    const int block = enc->frame_size > 0 ? enc->frame_size : 4096;
    qint64 done = 0;
    while (done < frameCount) {
        const int n = int(qMin<qint64>(block, frameCount - done));
        // Drops the previous block's buffer; av_frame_get_buffer then allocates by the format,
        // count and layout set below.
        av_frame_unref(frame.get());
        frame->nb_samples = n;
        frame->format = enc->sample_fmt;
        frame->sample_rate = enc->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return {};
        // 24-bit streams carry the 16-bit counter in their top bits, so a plain 16-bit
        // conversion gives back the same samples.
        if (wide) {
            // Sample 1 becomes 0x00010000 and -1 becomes 0xFFFF0000; the shift is done unsigned so
            // that negative samples are well defined.
            auto *out = reinterpret_cast<qint32 *>(frame->data[0]);
            for (int s = 0; s < n; ++s)
                for (int c = 0; c < stream.channels; ++c)
                    out[s * stream.channels + c] = qint32(
                        quint32(quint16(SliceSignal::sample(stream.seed(), firstFrame + done + s, c))) << 16);
        } else {
            auto *out = reinterpret_cast<qint16 *>(frame->data[0]);
            for (int s = 0; s < n; ++s)
                for (int c = 0; c < stream.channels; ++c)
                    out[s * stream.channels + c] = SliceSignal::sample(stream.seed(), firstFrame + done + s, c);
        }
        // Timestamps start at 0 in each file, wherever firstFrame lies in the stream.
        frame->pts = done;
        if (avcodec_send_frame(enc.get(), frame.get()) < 0 || !drain(enc.get(), fmt.get(), st, pkt.get()))
            return {};
        done += n;
    }
    // A null frame tells the encoder that the input has ended, so it gives out the packets it
    // still holds.
    if (avcodec_send_frame(enc.get(), nullptr) < 0 || !drain(enc.get(), fmt.get(), st, pkt.get()))
        return {};
    if (av_write_trailer(fmt.get()) < 0)
        return {};
    // Closing writes out the buffered bytes, which must be on disk before the file is read back.
    avio_closep(&fmt->pb);

    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
