#pragma once
// Owning handles for the FFmpeg objects we use; each frees its object exactly once.
#include "platform/audio/FFmpegLibrary.h"
#include <atomic>
#include <chrono>
#include <memory>

namespace cwaudio {

struct FormatContextCloser
{
    void operator()(AVFormatContext *c) const { ff::avformat_close_input(&c); }
};
struct CodecContextFreer
{
    void operator()(AVCodecContext *c) const { ff::avcodec_free_context(&c); }
};
struct SwrFreer
{
    void operator()(SwrContext *c) const { ff::swr_free(&c); }
};
struct PacketFreer
{
    void operator()(AVPacket *p) const { ff::av_packet_free(&p); }
};
struct FrameFreer
{
    void operator()(AVFrame *f) const { ff::av_frame_free(&f); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

// How a file is opened: a slice is FLAC and nothing else, a library file may be any format
// the probe recognises, or the one its first bytes already named (Mp3, Dsf, Flac). Either way
// only the local file protocol is allowed.
enum class InputKind { Probe, Flac, Mp3, Dsf };

// Lets an open that waits on the disk give up: FFmpeg asks between its reads whether to stop.
// Set from any thread; read by the one that opens.
struct OpenInterrupt
{
    std::atomic<bool> cancelled{false};
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The most bytes the context may have read in all; -1: any. Set and read by the reading thread.
    int64_t readLimit = -1;
    // An interrupt asked as well (the open's, while a bound of its own holds).
    const OpenInterrupt *also = nullptr;
    bool due() const
    {
        return cancelled.load() || std::chrono::steady_clock::now() >= deadline || (also && also->due());
    }
    bool pastReadLimit(const AVIOContext *pb) const { return readLimit >= 0 && pb && pb->bytes_read > readLimit; }
};

// Opens a file for reading; empty on failure, and for a file that is no regular file or whose
// header names a format no real file has (see withinRealLimits). With `interrupt`, the reads of
// the open fail once it is due; it is asked only until the caller clears the context's opaque
// field (see releaseInterrupt), so it must live as long as that.
FormatContextPtr openInput(const char *path, InputKind kind = InputKind::Probe,
                           const OpenInterrupt *interrupt = nullptr);
// avformat_find_stream_info, with its reads bounded: FFmpeg's parsers keep what they read while
// they find no frame, so a header followed by gigabytes of zeros would take all memory and then
// abort the process. The interrupt the context was opened with is still asked.
int findStreamInfo(AVFormatContext *fmt);
// The reads of `fmt` no longer ask the interrupt it was opened with.
inline void releaseInterrupt(AVFormatContext *fmt)
{
    if (fmt)
        fmt->opaque = nullptr;
}

// False when the file is FLAC and a metadata block FFmpeg reads (stream information, comments,
// cue sheet, picture) runs past the end of the file. FFmpeg fails on such a file, but may first
// take the block's stated size in memory (up to 16 MiB a block). `fd` is read with pread, its
// offset is left alone.
bool flacBlocksWithinFile(int fd);

// Whether a stream's format is one real files use: DSD up to DSD512, other audio from 1 kHz up
// to 768 kHz, 1 to 8 channels, a DSD block of at most 4096 bytes a channel. Values a header leaves at 0 are
// not judged. Anything beyond costs memory and time without end and is refused.
bool withinRealLimits(int codecId, int sampleRate, int channels, int blockAlign);
bool withinRealLimits(const AVCodecParameters *par);
// Every audio stream of an opened file within those limits.
bool withinRealLimits(const AVFormatContext *fmt);

} // namespace cwaudio
