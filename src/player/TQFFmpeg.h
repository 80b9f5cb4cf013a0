#pragma once
#include "platform/audio/AudioDecoder.h"
#include <QByteArray>
#include <QVariantMap>
#include <memory>

// Reads facts from local music files, and decodes one file to interleaved signed
// 16-bit stereo at the output rate in small blocks.
class TQFFmpeg
{
public:
    // Tags (lower-cased keys, each under its own key, each text cut to kMaxTagLength), "cover",
    // "samplerate" ("44.1") and "bitrate" ("16"). Empty when the file cannot be opened.
    static QVariantMap ReadMusicInfo(const char *path);
    // The longest tag text kept, in UTF-16 units: a file may carry megabytes in one, and every
    // list, bar and table that shows it would hold and lay out all of it.
    static constexpr qsizetype kMaxTagLength = 1024;
    // Hz of the first audio stream; 0 when there is none.
    static double readMusicSampleRate(const char *path);
    // Bits per raw sample of the first audio stream; 1 when there is none.
    static qint64 readMusicBitRate(const char *path);
    // "FLAC|44.1khz/16bit", "DSD|2.8Mhz/1bit", ...; "" for other codecs or errors.
    static QString readMusicBasicInfo(const char *path);
    // The bytes of the file's attached picture; empty when it has none or cannot be opened.
    static QByteArray readMusicCover(const char *path);
    // Whole seconds, or -1 when the file cannot be opened or no length can be found (a FLAC
    // header without one gets it from the stream's last frame).
    static qint64 fethchDuration(const char *path);

    // Builds a label from a codec id, its rate in Hz and its bits per raw sample.
    static QString basicInfoLabel(int codecId, int sampleRate, int bits);

    TQFFmpeg();
    ~TQFFmpeg();
    TQFFmpeg(const TQFFmpeg &) = delete;
    TQFFmpeg &operator=(const TQFFmpeg &) = delete;

    // sampleRate = the default output device's nominal rate (kept when there is none).
    void fetchSampleRate();
    // Opens `path` for decoding. `outputRate` > 0 is the rate of the output that will
    // play the blocks; otherwise the device's nominal rate is used. `interrupt` may end the
    // open's reads (see cwaudio::openInput).
    bool initWithDSDFileName(const char *path, int outputRate = 0, const cwaudio::OpenInterrupt *interrupt = nullptr);
    // Up to four packets, converted. Empty when nothing came; *eof at the end.
    QByteArray readDSDFileIsEOF(bool *eof);
    void seekToTime(float seconds, quint64 fileSize);
    void closeDSDFile();

    // With `hold`, a DSD stream's end keeps back what the resampler still holds: the read that
    // ends the file gives the rest but that, so a next file may go on through the same resampler
    // (continueFrom); a read after the end gives it, once.
    void setHoldsTail(bool hold) { m_holdsTail = hold; }
    // Goes on from `previous`, a DSD file of the same rate and channels read to its end, through
    // its decoder and resampler: the join is the one a single file would have. False otherwise.
    bool continueFrom(TQFFmpeg &previous);
    // What the resampler still holds of an ended file (empty when nothing is kept back).
    QByteArray takeHeldTail();

    bool isUsable() const { return m_decoder.isOpen(); }
    double sampleRate() const { return m_sampleRate; }
    int outputRate() const { return m_sample_rate; }
    // The length as the header gives it, or as the stream's last frame does where the header
    // does not (a FLAC file of "unknown" length); 0 when neither does.
    double containerDuration() const { return m_streamSeconds; }

    static constexpr int kPacketsPerRead = 4;

private:
    cwaudio::AudioDecoder m_decoder;
    double m_sampleRate = 0;
    int m_sample_rate = 0;
    bool m_ended = false;
    bool m_holdsTail = false;
    bool m_tailHeld = false;
    double m_streamSeconds = 0;
};
