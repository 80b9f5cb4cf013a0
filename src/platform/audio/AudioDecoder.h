#pragma once
#include "platform/audio/AudioConverter.h"
#include <QByteArray>
#include <QString>

namespace cwaudio {

// Opens one local audio file and decodes its first audio stream (send/receive),
// converting to interleaved signed 16-bit stereo at the output rate.
// Audio already decoded is never dropped: a packet of another stream or one that
// yields no frame only counts as a try.
class AudioDecoder
{
public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // Opens `path` for decoding to `outRate`. With `keepConverter`, a resampler of the
    // same input format is kept (gapless joins); if the format differs, what the old
    // resampler still held is appended to `tail` first. `interrupt` (when given) may end the
    // open's reads; it is not asked after open returns.
    bool open(const QString &path, int outRate, bool keepConverter = false, QByteArray *tail = nullptr,
              InputKind kind = InputKind::Probe, const OpenInterrupt *interrupt = nullptr);
    void close();
    bool isOpen() const { return bool(m_fmt); }

    enum class Status { Data, EndOfFile };
    // Reads up to `maxPackets` packets and appends their converted audio to `out`.
    // At the end of the file the decoder is drained (without the resampler when
    // `drainConverter` is false, so the next file can continue it) and EndOfFile is returned.
    Status read(int maxPackets, QByteArray &out, bool drainConverter = true);

    // Seeks so that the next sample out is the one at `seconds` (clamped to the file).
    bool seek(double seconds);

    // Takes over the DSD decoder and the resampler of `previous`, a file of the same DSD rate and
    // channels read to its end (with its resampler not drained), so that this file goes on from
    // the very sample where that one ended: a DSD decoder's filter holds the bits before. False,
    // with nothing taken, for any other pair.
    bool continueFrom(AudioDecoder &previous);
    bool isDsd() const;

    double durationSeconds() const;
    int sourceSampleRate() const;
    int outputRate() const { return m_outRate; }
    AudioConverter &converter() { return m_converter; }
    AVFormatContext *formatContext() const { return m_fmt.get(); }
    int streamIndex() const { return m_streamIndex; }

    // The file's first audio stream, or -1.
    static int findAudioStream(AVFormatContext *fmt);

    // The most a file may be read without a frame of audio coming out: past it the rest is given
    // up as damaged. A FLAC frame holds at most 2 MiB, and FFmpeg's parser holds all it reads while
    // it finds no frame, until it aborts the process at 512 MiB (a header followed by zeros).
    static constexpr int64_t kMaxBytesWithoutAudio = 4 * 1024 * 1024;

private:
    bool deliverFrames(QByteArray &out);
    int64_t bytesRead() const;
    // A frame came out: the next kMaxBytesWithoutAudio may be read.
    void audioHeard();
    bool ensureConverter(QByteArray &out);

    FormatContextPtr m_fmt;
    CodecContextPtr m_codec;
    PacketPtr m_packet;
    FramePtr m_frame;
    AudioConverter m_converter;
    int m_streamIndex = -1;
    int m_outRate = 0;
    bool m_draining = false;
    bool m_ended = false;
    int64_t m_skipUntil = -1;  // source sample to start at after a seek
    OpenInterrupt m_readGuard; // ends the reads of a file that yields no audio
};

} // namespace cwaudio
