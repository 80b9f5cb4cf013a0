#include "player/TQFileWrapper.h"
#include <QFileInfo>

TQFileWrapper *TQFileWrapper::fileHandleForReading()
{
    static TQFileWrapper shared;
    return &shared;
}

TQFileWrapper::TQFileWrapper() = default;
TQFileWrapper::~TQFileWrapper() = default;

bool TQFileWrapper::prepareForDSDFile(const QString &path, int outputRate)
{
    auto converter = std::make_unique<TQFFmpeg>();
    const bool ok = converter->initWithDSDFileName(path.toUtf8().constData(), outputRate);
    auto handle = std::make_unique<QFile>(path);
    const bool opened = handle->open(QIODevice::ReadOnly);
    const quint64 size = quint64(QFileInfo(path).size());
    std::lock_guard<std::mutex> lock(mutex_);
    converter_ = std::move(converter);   // the previous decoder goes here
    fileHandler_ = opened ? std::move(handle) : nullptr;
    fileSize_ = size;
    if (opened && size != 0)
        isDSD_ = true;
    return ok;
}

bool TQFileWrapper::chainDSDFile(const QString &path, int outputRate)
{
    auto converter = std::make_unique<TQFFmpeg>();
    if (outputRate <= 0 || !converter->initWithDSDFileName(path.toUtf8().constData(), outputRate))
        return false;
    auto handle = std::make_unique<QFile>(path);
    if (!handle->open(QIODevice::ReadOnly))
        return false;
    const quint64 size = quint64(QFileInfo(path).size());
    std::lock_guard<std::mutex> lock(mutex_);
    converter_ = std::move(converter);
    fileHandler_ = std::move(handle);
    fileSize_ = size;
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
    fileHandler_.reset();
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
