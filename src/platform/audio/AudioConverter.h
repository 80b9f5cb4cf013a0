#pragma once
#include "platform/audio/FFmpegPointers.h"
#include <QByteArray>

namespace cwaudio {

// What a decoded frame looks like; two equal formats can share one resampler.
struct SourceFormat
{
    int sampleRate = 0;
    int sampleFormat = AV_SAMPLE_FMT_NONE;
    AVChannelLayout layout{};

    SourceFormat() = default;
    SourceFormat(const SourceFormat &o);
    SourceFormat &operator=(const SourceFormat &o);
    ~SourceFormat();
    static SourceFormat ofFrame(const AVFrame *frame);
    bool operator==(const SourceFormat &o) const;
    bool isValid() const { return sampleRate > 0 && sampleFormat != AV_SAMPLE_FMT_NONE && layout.nb_channels > 0; }
};

// Converts decoded frames to interleaved signed 16-bit stereo at one output rate.
// The resampler is kept as long as the input format stays the same, so consecutive
// files of one format join without a seam.
class AudioConverter
{
public:
    static constexpr int kOutChannels = 2;
    static constexpr int kBytesPerFrame = 4;

    // Makes (or keeps) the resampler for this input. False when FFmpeg refuses it.
    bool configure(const SourceFormat &in, int outRate);
    bool isConfigured() const { return bool(m_swr); }
    const SourceFormat &inputFormat() const { return m_in; }
    int outputRate() const { return m_outRate; }

    // Appends the converted samples of `frame`, skipping its first `skip` samples. False on error.
    bool convert(const AVFrame *frame, int skip, QByteArray &out);
    // Appends what the resampler still holds (end of stream). False on error.
    bool drain(QByteArray &out);
    // Forgets buffered samples (after a seek) but keeps the configuration.
    void reset();
    void clear();

private:
    bool run(const uint8_t **in, int inCount, QByteArray &out);

    SwrContextPtr m_swr;
    SourceFormat m_in;
    int m_outRate = 0;
};

} // namespace cwaudio
