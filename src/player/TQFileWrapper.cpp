#include "player/TQFileWrapper.h"
#include "platform/TQFilePath.h"

TQFileWrapper *TQFileWrapper::fileHandleForReading()
{
    static TQFileWrapper shared;
    return &shared;
}

TQFileWrapper::TQFileWrapper() = default;
TQFileWrapper::~TQFileWrapper() = default;

bool TQFileWrapper::prepareForDSDFile(const QString &path, int outputRate)
{
    // Only a regular file is opened: a FIFO or a device would block the open or never end.
    const QByteArray native = TQFilePath::toNative(path);
    qint64 size = 0;
    const bool regular = TQFilePath::isRegularFile(native, &size);
    auto converter = std::make_unique<TQFFmpeg>();
    const bool ok = regular && converter->initWithDSDFileName(native.constData(), outputRate);
    std::lock_guard<std::mutex> lock(mutex_);
    converter_ = std::move(converter);   // the previous decoder goes here
    fileSize_ = regular ? quint64(size) : 0;
    if (regular && size != 0)
        isDSD_ = true;
    return ok;
}

bool TQFileWrapper::chainDSDFile(const QString &path, int outputRate)
{
    const QByteArray native = TQFilePath::toNative(path);
    qint64 size = 0;
    auto converter = std::make_unique<TQFFmpeg>();
    if (outputRate <= 0 || !TQFilePath::isRegularFile(native, &size)
        || !converter->initWithDSDFileName(native.constData(), outputRate))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    converter_ = std::move(converter);
    fileSize_ = quint64(size);
    isDSD_ = size != 0;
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
    return converter_->readDSDFileIsEOF(eof);
}

void TQFileWrapper::seekToFileOffset(float seconds, float)
{
    std::lock_guard<std::mutex> lock(mutex_);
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
