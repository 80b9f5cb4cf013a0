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
    return useOpenedFile(TQFileOpening::openNow(path, outputRate));
}

bool TQFileWrapper::chainDSDFile(const QString &path, int outputRate)
{
    return outputRate > 0 && chainOpenedFile(TQFileOpening::openNow(path, outputRate));
}

bool TQFileWrapper::useOpenedFile(TQOpenedFile opened)
{
    std::lock_guard<std::mutex> lock(mutex_);
    converter_ = std::move(opened.decoder);   // the previous decoder goes here
    heldTail_.clear();
    if (converter_)
        converter_->setHoldsTail(true);
    fileSize_ = opened.regular ? quint64(opened.size) : 0;
    if (opened.regular && opened.size != 0)
        isDSD_ = true;
    return opened.usable;
}

bool TQFileWrapper::chainOpenedFile(TQOpenedFile opened)
{
    if (!opened.usable)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    opened.decoder->setHoldsTail(true);
    // A DSD album goes on through one decoder and resampler; any other file starts afresh after
    // what the last one's resampler still held.
    if (converter_ && !opened.decoder->continueFrom(*converter_))
        heldTail_ += converter_->takeHeldTail();
    converter_ = std::move(opened.decoder);
    fileSize_ = quint64(opened.size);
    isDSD_ = opened.size != 0;
    return true;
}

QByteArray TQFileWrapper::readDataOfLength(quint32, bool *eof)
{
    if (eof)
        *eof = false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!isDSD_ || !converter_) {
        if (eof)
            *eof = true;
        return {};
    }
    QByteArray block = converter_->readDSDFileIsEOF(eof);
    if (!heldTail_.isEmpty()) {
        block.prepend(heldTail_);
        heldTail_.clear();
    }
    return block;
}

void TQFileWrapper::seekToFileOffset(float seconds, float)
{
    std::lock_guard<std::mutex> lock(mutex_);
    heldTail_.clear();
    if (isDSD_ && converter_)
        converter_->seekToTime(seconds, fileSize_);
}

void TQFileWrapper::closeFile()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!isDSD_)
        return;
    converter_.reset();
    isDSD_ = false;
}

bool TQFileWrapper::isDSD() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return isDSD_;
}

quint64 TQFileWrapper::fileSize() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return fileSize_;
}

int TQFileWrapper::outputRate() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return converter_ ? converter_->outputRate() : 0;
}
