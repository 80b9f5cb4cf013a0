#pragma once
#include <QtGlobal>

// The test signal every streamed track of the local service carries: a per-channel counter
// seeded by the stream, so any dropped, doubled or reordered frame shows up sample by sample.
namespace SliceSignal {

inline qint16 sample(qint64 seed, qint64 frame, int channel)
{
    const quint16 v = quint16(quint64(seed) * 7919u + quint64(frame));
    return channel == 0 ? qint16(v) : qint16(~v);
}

} // namespace SliceSignal
