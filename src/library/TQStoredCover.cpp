#include "library/TQStoredCover.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {
const QString kUnknown = QStringLiteral("未知");
// Pixels decoded at most for one cover (a 8000 x 8000 scan): past that it is not stored.
constexpr qint64 kMostPixels = 64LL * 1024 * 1024;
} // namespace

QByteArray TQStoredCover::fitted(const QByteArray &cover)
{
    if (cover.size() <= kKeptBytes)
        return cover;
    QBuffer in;
    in.setData(cover);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMostPixels)
        return QByteArray("");
    // JPEG decodes straight at a fraction of its size: far less work than the whole picture.
    if (size.width() > kLargestDrawn || size.height() > kLargestDrawn)
        reader.setScaledSize(size.scaled(kLargestDrawn, kLargestDrawn, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray("");
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    if (!writer.write(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image))
        return QByteArray("");
    return out;
}

QByteArray TQStoredCover::forAlbum(const QString &album, const QString &artist, const QByteArray &cover)
{
    if (cover.isEmpty())
        return cover;
    // The names as the table stores them.
    const QString key = (album.isEmpty() ? kUnknown : album) + QChar(0) + (artist.isEmpty() ? kUnknown : artist);
    if (m_covered.contains(key))
        return QByteArray();
    m_covered.insert(key);
    return fitted(cover);
}
