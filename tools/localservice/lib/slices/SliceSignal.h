#pragma once
#include <QtGlobal>

// The test signal every streamed track of the local service carries: a per-channel counter
// seeded by the stream, so any dropped, doubled or reordered frame shows up sample by sample.
// The right channel is the left's complement marked with the stream and the run of 65536
// frames the frame is in, so no stretch of a track (nor of tracks played one after another)
// repeats: a recording can be followed across a long silence or a jump.
namespace SliceSignal {

inline qint16 sample(qint64 seed, qint64 frame, int channel)
{
    const quint16 v = quint16(quint64(seed) * 7919u + quint64(frame));
    if (channel == 0)
        return qint16(v);
    // Odd multiplier: distinct marks for distinct (stream, run) below 8 runs a stream apart, and
    // for every run of one stream. The top bit stays clear, so a frame is never all zero.
    const quint16 mark = quint16((quint64(seed) * 8u + (quint64(frame) >> 16)) * 40503u) & 0x7fffu;
    return qint16(quint16(~v) ^ mark);
}

} // namespace SliceSignal
