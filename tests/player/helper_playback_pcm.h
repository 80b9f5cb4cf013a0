#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace pbtest {

// Decodes a whole FLAC file (or bytes) to interleaved signed 16-bit samples; empty on failure.
QByteArray decodeFlacFile(const QString &path, int *sampleRate = nullptr, int *channels = nullptr);
QByteArray decodeFlacBytes(const QByteArray &bytes, int *sampleRate = nullptr, int *channels = nullptr);

// Index of the first stereo frame of `pcm` that differs from the generated signal of `seed`
// starting at `firstFrame`; -1 when all match.
qint64 firstMismatch(const QByteArray &pcm, qint64 seed, qint64 firstFrame);

} // namespace pbtest
