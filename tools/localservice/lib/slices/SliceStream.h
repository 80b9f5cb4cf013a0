#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One stream (one quality of one track) as the local service cuts it into FLAC slices.
struct SliceStream
{
    qint64 indexId = 0;
    qint64 musicId = 0;
    int sampleRate = 44100;
    int channels = 2;
    int frameSize = 4410;   // samples per frame
    int segmentSize = 10;   // frames per slice
    qint64 samples = 0;     // samples per channel of the whole track
    int sampleBit = 16;     // 16 or 24
    QStringList fixedNames; // the slice index's "names" when the catalogue names them itself

    qint64 samplesPerSlice() const { return qint64(frameSize) * segmentSize; }
    int sliceCount() const
    {
        if (!fixedNames.isEmpty())
            return int(fixedNames.size());
        const qint64 per = samplesPerSlice();
        return per > 0 ? int((samples + per - 1) / per) : 0;
    }
    qint64 sliceFirstFrame(int i) const { return samplesPerSlice() * i; }
    qint64 sliceFrameCount(int i) const
    {
        const qint64 first = sliceFirstFrame(i);
        return qBound<qint64>(0, samples - first, samplesPerSlice());
    }
    // Deliberately not a zero-padded sequence: clients must keep the order of "names".
    QString sliceName(int i) const
    {
        if (i >= 0 && i < fixedNames.size())
            return fixedNames.at(i);
        return QStringLiteral("seg%1-%2.flac").arg(indexId).arg(i);
    }
    QStringList names() const
    {
        if (!fixedNames.isEmpty())
            return fixedNames;
        QStringList out;
        for (int i = 0; i < sliceCount(); ++i)
            out << sliceName(i);
        return out;
    }
    // The signal's seed: the stream's index id, so a wrong quality is audible in the samples.
    qint64 seed() const { return indexId; }
};
