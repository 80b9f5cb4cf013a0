#pragma once
#include <QString>

namespace cwaudio {

// What a downloaded slice must be: a whole FLAC file of the stream's format.
struct FlacExpectation
{
    int sampleRate = 0;    // 0: any
    int sampleBit = 0;     // 0: any
    qint64 maxSamples = 0; // samples per channel at most; 0: any
};

// Reads the whole file through the FLAC demuxer and decoder. Empty when it is a complete FLAC
// file as expected, else why not (a web page, a cut-off body, another format or rate).
QString checkFlacFile(const QString &path, const FlacExpectation &expect);

} // namespace cwaudio
