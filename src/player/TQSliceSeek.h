#pragma once
#include <QtGlobal>

// Where a seek to a fraction of a streamed track lands: the slice (within the track) and the
// seconds into it. Single precision, as the slice player computes it.
struct TQSliceSeek
{
    qint64 slice = 0;
    float offset = 0;

    static TQSliceSeek fromFraction(double duration, float sliceLength, double fraction)
    {
        TQSliceSeek s;
        float t = float(duration * fraction);
        // Landing in the last second would end the track at once: step back half a second.
        if (float(duration) - t < 1.0f)
            t -= 0.5f;
        if (sliceLength <= 0)
            return s;
        s.slice = qMax<qint64>(0, qint64(t / sliceLength));
        s.offset = t - sliceLength * float(s.slice);
        if (s.offset < 0)
            s.offset = 0;
        return s;
    }

    // The plain slice player's rule: the whole seconds of the target pick the slice, the rest is
    // the offset into it; a target past the last slice lands in the last one.
    static TQSliceSeek fromFractionBySeconds(double duration, float sliceLength, float fraction, qint64 sliceCount)
    {
        TQSliceSeek s;
        const float t = float(duration) * fraction;
        if (sliceLength <= 0 || sliceCount <= 0)
            return s;
        s.slice = qBound<qint64>(0, qint64(float(qint64(t)) / sliceLength), sliceCount - 1);
        s.offset = qMax(0.0f, t - sliceLength * float(s.slice));
        return s;
    }
};
