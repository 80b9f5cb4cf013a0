/*
 * Keeps one current decoder behind a mutex and routes reads, seeks and queries to it. A file is
 * either opened afresh, replacing the decoder and dropping leftover audio, or chained, which
 * carries the previous resampler's remainder into the new file's output.
 */
#include "player/TQFileWrapper.h"

TQFileWrapper *TQFileWrapper::fileHandleForReading()
{
    static TQFileWrapper shared;
    return &shared;
}

TQFileWrapper::TQFileWrapper() = default;
TQFileWrapper::~TQFileWrapper() = default;

bool TQFileWrapper::prepareForDSDFile(const QString &path, int outputRate)
{
    // The open finishes before useOpenedFile takes the mutex, so a slow file does not stall reads
    // of the current one.
    return useOpenedFile(TQFileOpening::openNow(path, outputRate));
}

bool TQFileWrapper::chainDSDFile(const QString &path, int outputRate)
{
    return outputRate > 0 && chainOpenedFile(TQFileOpening::openNow(path, outputRate));
}

bool TQFileWrapper::useOpenedFile(TQOpenedFile opened)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_converter = std::move(opened.decoder); // the previous decoder goes here
    m_heldTail.clear();
    if (m_converter)
        m_converter->setHoldsTail(true);
    m_fileSize = opened.regular ? quint64(opened.size) : 0;
    // Set for a non-empty regular file whatever its codec, so the flag really means there is
    // something to read.
    if (opened.regular && opened.size != 0)
        m_isDSD = true;
    return opened.usable;
}

bool TQFileWrapper::chainOpenedFile(TQOpenedFile opened)
{
    // Checked before any state changes, so a failed open leaves the current file playing.
    if (!opened.usable)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    opened.decoder->setHoldsTail(true);
    // A DSD album goes on through one decoder and resampler; any other file starts afresh after
    // what the last one's resampler still held.
    if (m_converter && !opened.decoder->continueFrom(*m_converter))
        m_heldTail += m_converter->takeHeldTail();
    // The old decoder must live until here, since continueFrom and takeHeldTail both draw on it.
    m_converter = std::move(opened.decoder);
    m_fileSize = quint64(opened.size);
    m_isDSD = opened.size != 0;
    return true;
}

QByteArray TQFileWrapper::readDataOfLength(quint32, bool *eof)
{
    if (eof)
        *eof = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_isDSD || !m_converter) {
        if (eof)
            *eof = true;
        return {};
    }
    QByteArray block = m_converter->readDSDFileIsEOF(eof);
    // The remainder goes out once, ahead of the new file's first block, even if that block is
    // empty.
    if (!m_heldTail.isEmpty()) {
        block.prepend(m_heldTail);
        m_heldTail.clear();
    }
    return block;
}

void TQFileWrapper::seekToFileOffset(float seconds, float)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Otherwise the previous file's ending would sound before the audio at the new position.
    m_heldTail.clear();
    if (m_isDSD && m_converter)
        m_converter->seekToTime(seconds, m_fileSize);
}

void TQFileWrapper::closeFile()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_isDSD)
        return;
    m_converter.reset();
    m_isDSD = false;
}

bool TQFileWrapper::isDSD() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_isDSD;
}

quint64 TQFileWrapper::fileSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileSize;
}

int TQFileWrapper::outputRate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_converter ? m_converter->outputRate() : 0;
}
