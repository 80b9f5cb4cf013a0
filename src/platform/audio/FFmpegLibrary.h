#pragma once
// FFmpeg is opened on first use, not at program start: its libraries and the codec libraries
// they pull in take longer to load than all the rest of the program. Code calls the functions
// through `ff::`; the first call opens the libraries.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}
#include <type_traits>

namespace cwaudio {

// Every FFmpeg function the program calls, with the library it comes from.
#define CW_FFMPEG_FUNCTIONS(X)                \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_seek_file)           \
    X(avformat, av_seek_frame)                \
    X(avformat, av_read_frame)                \
    X(avformat, av_find_input_format)         \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avio_alloc_context)           \
    X(avformat, avio_context_free)            \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_malloc)                      \
    X(avutil, av_free)                        \
    X(avutil, av_freep)                       \
    X(avutil, av_dict_get)                    \
    X(avutil, av_dict_set)                    \
    X(avutil, av_dict_free)                   \
    X(avutil, av_rescale_q)                   \
    X(avutil, av_get_bytes_per_sample)        \
    X(avutil, av_sample_fmt_is_planar)        \
    X(avutil, av_channel_layout_copy)         \
    X(avutil, av_channel_layout_uninit)       \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_compare)      \
    X(avutil, av_log_set_level)               \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)

struct FFmpegLibrary
{
#define CW_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    CW_FFMPEG_FUNCTIONS(CW_FFMPEG_POINTER)
#undef CW_FFMPEG_POINTER

    // Opens the libraries on the first call, from any thread; null when they cannot be opened
    // (the reason is logged once).
    static const FFmpegLibrary *load();
    // True once they are open; never opens them. Nothing of FFmpeg's exists before.
    static bool isLoaded();
};

namespace ff {
// Each call forwards to the opened library. Should it be missing, calls fail as FFmpeg
// reports failures (a negative code or null), so no caller can reach a null function.
#define CW_FFMPEG_FORWARD(lib, name)                    \
    template <typename... A> inline auto name(A... a)   \
    {                                                   \
        using R = decltype(::name(a...));               \
        const FFmpegLibrary *l = FFmpegLibrary::load(); \
        if (!l) {                                       \
            if constexpr (std::is_pointer_v<R>)         \
                return R(nullptr);                      \
            else if constexpr (std::is_integral_v<R>)   \
                return R(AVERROR(ENOSYS));              \
            else                                        \
                return;                                 \
        }                                               \
        return l->name(a...);                           \
    }
CW_FFMPEG_FUNCTIONS(CW_FFMPEG_FORWARD)
#undef CW_FFMPEG_FORWARD
} // namespace ff

} // namespace cwaudio
