/*
 * Turns decoded frames of differing rate, sample format and channel layout into interleaved 16-bit
 * stereo through libswresample. A SourceFormat taken from a frame goes to configure(), which
 * builds a resampler or keeps the matching one; convert() and drain() then both append to the
 * caller's buffer through run(). The resampler can hold samples back between calls, so a caller
 * that changes format drains before configuring anew, or that tail is lost. SourceFormat copies
 * and releases its layout by hand because an FFmpeg layout can own heap memory.
 */
#include "platform/audio/AudioConverter.h"

#include "platform/PlatformLog.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace cwaudio {

// Before FFmpeg is opened no layout can own anything of its own, so a plain copy is whole;
// this keeps formats made at start-up from opening the libraries.
static void copyLayout(AVChannelLayout &to, const AVChannelLayout &from)
{
    if (FFmpegLibrary::isLoaded())
        ff::av_channel_layout_copy(&to, &from);
    else
        to = from;
}

static void uninitLayout(AVChannelLayout &layout)
{
    if (FFmpegLibrary::isLoaded())
        ff::av_channel_layout_uninit(&layout);
    else
        layout = AVChannelLayout{};
}

SourceFormat::SourceFormat(const SourceFormat &o) : sampleRate(o.sampleRate), sampleFormat(o.sampleFormat)
{
    // The member initialiser has zeroed layout, which FFmpeg's copy needs: it releases the
    // target's old contents first.
    copyLayout(layout, o.layout);
}

SourceFormat &SourceFormat::operator=(const SourceFormat &o)
{
    // Self-assignment has to be caught, as releasing layout first would empty the very source
    // being copied.
    if (this != &o) {
        sampleRate = o.sampleRate;
        sampleFormat = o.sampleFormat;
        uninitLayout(layout);
        copyLayout(layout, o.layout);
    }
    return *this;
}

SourceFormat::~SourceFormat()
{
    uninitLayout(layout);
}

SourceFormat SourceFormat::ofFrame(const AVFrame *frame)
{
    SourceFormat f;
    f.sampleRate = frame->sample_rate;
    f.sampleFormat = frame->format;
    if (frame->ch_layout.nb_channels <= 0) {
        ff::av_channel_layout_default(&f.layout, 2);
    } else if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        // No layout given: take the usual one for that many channels.
        ff::av_channel_layout_default(&f.layout, frame->ch_layout.nb_channels);
    } else {
        ff::av_channel_layout_copy(&f.layout, &frame->ch_layout);
    }
    return f;
}

bool SourceFormat::operator==(const SourceFormat &o) const
{
    // The compare gives 0 only for equal layouts, so an error, which is negative, counts as
    // different.
    return sampleRate == o.sampleRate && sampleFormat == o.sampleFormat
           && ff::av_channel_layout_compare(&layout, &o.layout) == 0;
}

bool AudioConverter::configure(const SourceFormat &in, int outRate)
{
    if (m_swr && in == m_in && outRate == m_outRate)
        return true;
    // Dropped before the checks, so each failure below leaves the converter unconfigured, though
    // m_in and m_outRate keep their former values.
    m_swr.reset();
    if (!in.isValid() || outRate <= 0)
        return false;
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout inLayout{};
    ff::av_channel_layout_copy(&inLayout, &in.layout);
    SwrContext *raw = nullptr;
    if (ff::swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, outRate, &inLayout,
                                AVSampleFormat(in.sampleFormat), in.sampleRate, 0, nullptr)
            < 0
        || !raw) {
        ff::av_channel_layout_uninit(&inLayout);
        qCWarning(cwPlatform, "error: swr_alloc_set_opts()");
        ff::swr_free(&raw);
        return false;
    }
    ff::av_channel_layout_uninit(&inLayout);
    SwrContextPtr ctx(raw);
    if (ff::swr_init(ctx.get()) < 0) {
        qCWarning(cwPlatform, "error: swr_init()");
        return false;
    }
    m_swr = std::move(ctx);
    m_in = in;
    m_outRate = outRate;
    return true;
}

bool AudioConverter::run(const uint8_t **in, int inCount, QByteArray &out)
{
    for (;;) {
        // An upper bound that includes samples held from earlier calls. With 400 bytes already in
        // out, room 1300 and n 1250, the buffer grows to 5600 bytes and is trimmed to 5400.
        const int room = ff::swr_get_out_samples(m_swr.get(), inCount);
        if (room < 0)
            return false;
        if (room == 0 && inCount == 0)
            return true;
        const qsizetype old = out.size();
        out.resize(old + qsizetype(room) * kBytesPerFrame);
        uint8_t *dst = reinterpret_cast<uint8_t *>(out.data() + old);
        const int n = ff::swr_convert(m_swr.get(), &dst, room, in, inCount);
        if (n < 0) {
            out.resize(old);
            qCWarning(cwPlatform, "error: swr_convert()");
            return false;
        }
        out.resize(old + qsizetype(n) * kBytesPerFrame);
        // Input is consumed in one call; with no input, keep draining until nothing comes.
        if (inCount > 0 || n == 0)
            return true;
    }
}

bool AudioConverter::convert(const AVFrame *frame, int skip, QByteArray &out)
{
    // A frame skipped whole adds nothing and still succeeds; here only a missing resampler is a
    // failure.
    if (!m_swr || skip >= frame->nb_samples)
        return bool(m_swr);
    const uint8_t *planes[AV_NUM_DATA_POINTERS] = {};
    const int channels = m_in.layout.nb_channels;
    const int bps = ff::av_get_bytes_per_sample(AVSampleFormat(frame->format));
    const bool planar = ff::av_sample_fmt_is_planar(AVSampleFormat(frame->format));
    const int planeCount = planar ? channels : 1;
    if (planeCount > AV_NUM_DATA_POINTERS && !frame->extended_data)
        return false;
    std::vector<const uint8_t *> ext;
    const uint8_t **in = planes;
    if (planeCount > AV_NUM_DATA_POINTERS) {
        ext.resize(size_t(planeCount));
        in = ext.data();
    }
    // Planar data has one channel per plane, packed data has them all in one: skipping 100 samples
    // moves 400 bytes in each float plane, and also 400 in a packed 16-bit stereo plane (100 * 2 *
    // 2).
    const int offset = skip * bps * (planar ? 1 : channels);
    for (int i = 0; i < planeCount; ++i)
        in[i] = frame->extended_data[i] + offset;
    return run(in, frame->nb_samples - skip, out);
}

bool AudioConverter::drain(QByteArray &out)
{
    if (!m_swr)
        return true;
    return run(nullptr, 0, out);
}

void AudioConverter::reset()
{
    if (!m_swr)
        return;
    // Dropping the delay line is what a fresh init does; keep the configuration.
    SourceFormat in = m_in;
    const int rate = m_outRate;
    // While m_swr is set, configure() would see an unchanged format and return early, keeping the
    // old samples.
    m_swr.reset();
    configure(in, rate);
}

void AudioConverter::clear()
{
    m_swr.reset();
    m_in = SourceFormat();
    m_outRate = 0;
}

} // namespace cwaudio
