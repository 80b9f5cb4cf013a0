#pragma once
#include "slices/SliceStream.h"
#include <QByteArray>

// Encodes a run of the stream's signal into a complete FLAC file (STREAMINFO with the exact length).
class FlacSliceEncoder
{
public:
    // Returns an empty array on failure (and logs why).
    static QByteArray encode(const SliceStream &stream, qint64 firstFrame, qint64 frameCount);
};
