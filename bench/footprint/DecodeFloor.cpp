// The floor of playing a file: FFmpeg decodes it and the sound server's simple API takes it, with
// nothing else around (no window, no queue, no clock). Like the player, it converts to what the
// player gives its device, 16-bit at the server's rate, and asks the server to hold 750 ms, the
// player's device buffer. With --as-file it gives the server the decoded samples as they are
// instead (the server converts).
//   cw_decode_floor [--as-file] FILE
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kBufferMs = 750;

// The server's own rate (the null sink's, for the benchmarks); 0 when it cannot be asked.
int serverRate()
{
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "decode floor");
    int rate = 0;
    bool done = false;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
        pa_operation *asked = nullptr;
        struct Answer
        {
            int *rate;
            bool *done;
        } answer{&rate, &done};
        while (!done && pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !asked)
                asked = pa_context_get_server_info(
                    context,
                    [](pa_context *, const pa_server_info *info, void *data) {
                        auto *a = static_cast<Answer *>(data);
                        *a->rate = info ? int(info->sample_spec.rate) : 0;
                        *a->done = true;
                    },
                    &answer);
        }
        if (asked)
            pa_operation_unref(asked);
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return rate;
}

// The sound server's sample format for an interleaved FFmpeg one; INVALID for the others.
pa_sample_format_t serverFormat(AVSampleFormat f)
{
    switch (f) {
    case AV_SAMPLE_FMT_S16:
        return PA_SAMPLE_S16LE;
    case AV_SAMPLE_FMT_S32:
        return PA_SAMPLE_S32LE;
    case AV_SAMPLE_FMT_FLT:
        return PA_SAMPLE_FLOAT32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    bool asFile = false;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--as-file") == 0)
            asFile = true;
        else
            path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "usage: cw_decode_floor [--as-file] FILE\n");
        return 2;
    }
    AVFormatContext *fmt = nullptr;
    if (avformat_open_input(&fmt, path, nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
        std::fprintf(stderr, "cw_decode_floor: cannot read %s\n", path);
        return 1;
    }
    const AVCodec *codec = nullptr;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext *dec = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (!dec || avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0
        || avcodec_open2(dec, codec, nullptr) < 0) {
        std::fprintf(stderr, "cw_decode_floor: no audio to decode in %s\n", path);
        return 1;
    }
    const int channels = dec->ch_layout.nb_channels;
    int rate = asFile ? dec->sample_rate : serverRate();
    if (rate <= 0)
        rate = dec->sample_rate;
    AVSampleFormat outFormat = asFile ? av_get_packed_sample_fmt(dec->sample_fmt) : AV_SAMPLE_FMT_S16;
    if (serverFormat(outFormat) == PA_SAMPLE_INVALID)
        outFormat = AV_SAMPLE_FMT_FLT;
    // A converter only where the decoded samples are not what the server is given.
    SwrContext *swr = nullptr;
    if (dec->sample_fmt != outFormat || dec->sample_rate != rate) {
        if (swr_alloc_set_opts2(&swr, &dec->ch_layout, outFormat, rate, &dec->ch_layout, dec->sample_fmt,
                                dec->sample_rate, 0, nullptr)
                < 0
            || swr_init(swr) < 0) {
            std::fprintf(stderr, "cw_decode_floor: no converter\n");
            return 1;
        }
    }
    const pa_sample_spec spec{serverFormat(outFormat), uint32_t(rate), uint8_t(channels)};
    // The server's defaults but for the length it holds (maxlength, tlength, prebuf, minreq, fragsize).
    const uint32_t asServerLikes = uint32_t(-1);
    const pa_buffer_attr attr{asServerLikes, uint32_t(pa_usec_to_bytes(pa_usec_t(kBufferMs) * 1000, &spec)),
                              asServerLikes, asServerLikes, asServerLikes};
    int error = 0;
    pa_simple *out = pa_simple_new(nullptr, "decode floor", PA_STREAM_PLAYBACK, nullptr, "floor", &spec, nullptr, &attr,
                                   &error);
    if (!out) {
        std::fprintf(stderr, "cw_decode_floor: no sound server: %s\n", pa_strerror(error));
        return 1;
    }
    std::printf("cw_decode_floor: %s, %d Hz %s -> %d Hz %s\n", path, dec->sample_rate,
                av_get_sample_fmt_name(dec->sample_fmt), rate, av_get_sample_fmt_name(outFormat));
    std::fflush(stdout);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    std::vector<uint8_t> converted;
    const int bytesPerFrame = av_get_bytes_per_sample(outFormat) * channels;
    auto write = [&](const uint8_t *data, int frames) {
        return frames <= 0 || pa_simple_write(out, data, size_t(frames) * size_t(bytesPerFrame), &error) >= 0;
    };
    auto deliver = [&]() {
        while (avcodec_receive_frame(dec, frame) == 0) {
            bool ok;
            if (!swr) {
                ok = write(frame->extended_data[0], frame->nb_samples);
            } else {
                const int room = swr_get_out_samples(swr, frame->nb_samples);
                converted.resize(size_t(room) * size_t(bytesPerFrame));
                uint8_t *dst = converted.data();
                const int n = swr_convert(swr, &dst, room, const_cast<const uint8_t **>(frame->extended_data),
                                          frame->nb_samples);
                ok = n >= 0 && write(dst, n);
            }
            av_frame_unref(frame);
            if (!ok)
                return false;
        }
        return true;
    };
    bool ok = true;
    while (ok && av_read_frame(fmt, packet) >= 0) {
        if (packet->stream_index == stream)
            ok = avcodec_send_packet(dec, packet) >= 0 && deliver();
        av_packet_unref(packet);
    }
    if (ok) {
        avcodec_send_packet(dec, nullptr);
        ok = deliver() && pa_simple_drain(out, &error) >= 0;
    }
    if (!ok)
        std::fprintf(stderr, "cw_decode_floor: %s\n", pa_strerror(error));
    pa_simple_free(out);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return ok ? 0 : 1;
}
