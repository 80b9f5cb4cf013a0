#pragma once
// The length of a FLAC stream whose header does not give it (the format allows 0 total samples
// for "unknown", as a stream encoded on the fly writes it): the first sample of the file's last
// frame plus that frame's block size, read from the file's end.
#include <QByteArray>
#include <QtGlobal>

class TQFlacStreamLength
{
public:
    // The most read from the end: a frame of real files is far smaller.
    static constexpr qint64 kTailBytes = 1024 * 1024;

    // Samples per channel, or -1 when no whole frame ends the file. `streamInfo` is the
    // STREAMINFO block (34 bytes); its block size counts the frames of a fixed-block stream.
    static qint64 totalSamples(const QByteArray &nativePath, const QByteArray &streamInfo);

    // The same for the file's last `tail` bytes, `tail` being the end of the file.
    static qint64 totalSamplesInTail(const QByteArray &tail, const QByteArray &streamInfo);
};
