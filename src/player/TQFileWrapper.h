#pragma once
#include "player/TQFFmpeg.h"
#include "player/TQFileOpening.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>

// The engine's reader of local files: one shared instance that opens each file through
// a new decoder (the previous one is freed) and passes reads and seeks on to it.
class TQFileWrapper
{
public:
    static TQFileWrapper *fileHandleForReading();

    TQFileWrapper();
    ~TQFileWrapper();

    // Opens `path`; `outputRate` is the rate of the output that plays the blocks
    // (0: the device's nominal rate). False when the file cannot be decoded.
    bool prepareForDSDFile(const QString &path, int outputRate = 0);
    // Opens `path` to follow the current file at the same rate; on failure the current
    // file stays as it is.
    bool chainDSDFile(const QString &path, int outputRate);
    // The same two for a file opened elsewhere (TQFileOpening); one not opened is taken as a
    // file that cannot be decoded, or, to follow the current one, leaves that as it is.
    bool useOpenedFile(TQOpenedFile opened);
    bool chainOpenedFile(TQOpenedFile opened);
    QByteArray readDataOfLength(quint32 length, bool *eof);
    void seekToFileOffset(float seconds, float duration);
    void closeFile();

    bool isDSD() const;
    quint64 fileSize() const;
    int outputRate() const;

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<TQFFmpeg> m_converter;
    QByteArray m_heldTail; // the last file's resampler's rest, played before the next file
    quint64 m_fileSize = 0;
    bool m_isDSD = false;
};
