/*
 * Judges a FLAC file by decoding it and answers with the reason for refusing it, or an empty
 * string. Cheap checks run first: the leading bytes, then the stream's parameters against the
 * expectation, and only then the decode. The audio itself is thrown away; what counts is the
 * number of samples, held against the header's length and the caller's limit.
 */
#include "platform/audio/FlacFileCheck.h"
#include "platform/audio/FFmpegPointers.h"

#include <QFile>

namespace cwaudio {

QString checkFlacFile(const QString &path, const FlacExpectation &expect)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the file");
        // A file shorter than four bytes gives a shorter read and fails here too.
        if (f.read(4) != "fLaC")
            return QStringLiteral("not a FLAC file");
    }
    FormatContextPtr fmt = openInput(QFile::encodeName(path).constData(), InputKind::Flac);
    // The demuxer leaves the rate and layout to the stream information.
    if (!fmt || findStreamInfo(fmt.get()) < 0 || fmt->nb_streams < 1)
        return QStringLiteral("not a FLAC stream");
    const AVStream *st = fmt->streams[0];
    const AVCodecParameters *par = st->codecpar;
    if (par->codec_id != AV_CODEC_ID_FLAC || par->sample_rate <= 0)
        return QStringLiteral("not a FLAC stream");
    if (expect.sampleRate > 0 && par->sample_rate != expect.sampleRate)
        return QStringLiteral("sample rate %1, not %2").arg(par->sample_rate).arg(expect.sampleRate);
    const int channels = par->ch_layout.nb_channels;
    if (channels < 1 || channels > 8)
        return QStringLiteral("%1 channels").arg(channels);
    // The depth is compared only when both sides know it; 0 in the header passes.
    if (expect.sampleBit > 0 && par->bits_per_raw_sample > 0 && par->bits_per_raw_sample != expect.sampleBit)
        return QStringLiteral("%1 bits, not %2").arg(par->bits_per_raw_sample).arg(expect.sampleBit);

    const AVCodec *codec = ff::avcodec_find_decoder(par->codec_id);
    CodecContextPtr ctx(codec ? ff::avcodec_alloc_context3(codec) : nullptr);
    if (!ctx || ff::avcodec_parameters_to_context(ctx.get(), par) < 0
        || ff::avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return QStringLiteral("no FLAC decoder");
    // A damaged frame is an error here, not something to conceal.
    ctx->err_recognition |= AV_EF_CRCCHECK | AV_EF_EXPLODE;
    PacketPtr packet(ff::av_packet_alloc());
    FramePtr frame(ff::av_frame_alloc());
    if (!packet || !frame)
        return QStringLiteral("out of memory");
    qint64 samples = 0;
    bool broken = false;
    // Drains the decoder until it wants more input or has ended; any other error marks the file
    // broken. nb_samples counts per channel, so a stereo frame of 4096 samples adds 4096, the unit
    // maxSamples uses.
    auto receive = [&] {
        for (;;) {
            const int r = ff::avcodec_receive_frame(ctx.get(), frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            if (r < 0) {
                broken = true;
                return;
            }
            samples += frame->nb_samples;
            ff::av_frame_unref(frame.get());
        }
    };
    // A read error ends this loop just as the end of the file does, so a missing tail shows only
    // in the sample count below.
    while (!broken && ff::av_read_frame(fmt.get(), packet.get()) >= 0) {
        const int s = ff::avcodec_send_packet(ctx.get(), packet.get());
        ff::av_packet_unref(packet.get());
        if (s < 0 && s != AVERROR(EAGAIN))
            broken = true;
        receive();
    }
    if (!broken) {
        // A null packet switches the decoder to draining, so frames it still holds are counted.
        ff::avcodec_send_packet(ctx.get(), nullptr);
        receive();
    }
    if (broken)
        return QStringLiteral("undecodable FLAC frames");
    if (samples <= 0)
        return QStringLiteral("no audio");
    // The stream header knows its length: fewer samples means the body was cut off.
    if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
        // Converts the duration to samples: 10 seconds at 44100 Hz must give exactly 441000.
        const qint64 announced = ff::av_rescale_q(st->duration, st->time_base, AVRational{1, par->sample_rate});
        if (samples != announced)
            return QStringLiteral("cut off: %1 of %2 samples").arg(samples).arg(announced);
    }
    if (expect.maxSamples > 0 && samples > expect.maxSamples)
        return QStringLiteral("%1 samples, more than a slice holds").arg(samples);
    return {};
}

} // namespace cwaudio
