#pragma once
// Audio files made by our own code at test time: FLAC, MP3 and WAV through FFmpeg's
// encoders, DSF through a small writer of ours (FFmpeg cannot write DSF).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace fixtures {

// Sample value (full scale of `bits`) for frame n, channel ch.
using Signal = std::function<qint32(qint64 n, int ch, int bits)>;

// A counter that never repeats within 65536 frames: left counts up, right counts down.
Signal counter();
// A sine sweep from 100 Hz to 5 kHz over `frames` at half scale.
Signal sweep(qint64 frames, int rate);
// The 16-bit counter value a decoder must give for frame n.
qint16 counterValue(qint64 n, int ch);

struct Spec
{
    QString codec = QStringLiteral("flac"); // encoder name
    QString container;                      // empty: guessed from the file name
    int sampleRate = 44100;
    int bits = 16; // 16 or 24 (stored as s32)
    int channels = 2;
    qint64 frames = 44100;
    Signal signal;
    QList<QPair<QString, QString>> tags; // in file order
    QByteArray cover;                    // PNG bytes, attached picture
};

// Writes the file; false with a message in *error.
bool writeAudio(const QString &path, const Spec &spec, QString *error = nullptr);

// The FLAC file `flac` with its Vorbis comment block replaced by one holding `comments`
// ("KEY=value" each, written as they are: FFmpeg's muxer would take ages over a hundred thousand
// of them). Empty when `flac` is no FLAC file or the block would pass the format's 16 MiB.
QByteArray withVorbisComments(const QByteArray &flac, const QList<QByteArray> &comments);

// A FLAC file of `seconds` of a sweep at 44.1 kHz whose comment block holds `comments`.
bool writeFlacWithComments(const QString &path, double seconds, const QList<QByteArray> &comments);

// Comments that make FFmpeg take about `seconds` to open a FLAC file holding them, on this
// machine as it is loaded now (a file is timed in `dir` first); empty on failure. FFmpeg checks
// each new key against all before it, so the time grows with the square of their count.
QList<QByteArray> slowOpeningComments(const QString &dir, double seconds);

// A small PNG to use as cover.
QByteArray pngCover();

// An ID3v2.4 tag of `tags` (keys as ID3 frame ids, texts in UTF-8), to stand before MP3 frames.
QByteArray id3v2(const QList<QPair<QString, QString>> &tags);

// A 1-bit DSF of `seconds` (a sigma-delta sine) with an ID3v2 tag of `tags`
// (keys as ID3 frame ids: "TIT2", "TPE1", "TALB", "TPE2").
bool writeDsf(const QString &path, double seconds, const QList<QPair<QString, QString>> &tags, int dsdRate = 2822400);

// One continuous DSD chirp (LSB first) cut at byte boundaries into DSF files of `partBytes` bytes
// per channel each: the first path is the whole stream as one file, the parts follow in order.
QStringList writeDsfAlbum(const QString &dir, const QString &stem, const QList<qint64> &partBytes,
                          int dsdRate = 2822400, int channels = 2);

// Cuts `signal` into FLAC slices of the given frame counts in `dir`; returns their paths.
QStringList writeSlices(const QString &dir, const QString &stem, const Spec &base, const QList<qint64> &sliceFrames);

// Interleaved 16-bit samples of a byte block.
inline const qint16 *samples(const QByteArray &b)
{
    return reinterpret_cast<const qint16 *>(b.constData());
}

} // namespace fixtures
