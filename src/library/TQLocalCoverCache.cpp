/*
 * Decodes and scales cover bytes once per buffer and size and keeps the result in a cache of up to
 * 600 entries; a record without bytes goes to the cover loader instead.
 */
#include "library/TQLocalCoverCache.h"

#include "library/TQLocalCoverLoader.h"

#include <QCache>
#include <QImage>

namespace {

struct Key
{
    const char *data;
    qsizetype size;
    int width;
    int height;
    bool operator==(const Key &o) const = default;
};
size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(k.data), k.size, k.width, k.height);
}

struct Entry
{
    QByteArray bytes; // holds the data alive, so its address cannot name other bytes
    QPixmap pixmap;
};

} // namespace

QPixmap TQLocalCoverCache::pixmap(const QByteArray &bytes, const QSize &size)
{
    if (bytes.isEmpty())
        return QPixmap();
    static QCache<Key, Entry> cache(600);
    const Key key{bytes.constData(), bytes.size(), size.width(), size.height()};
    if (const Entry *e = cache.object(key))
        return e->pixmap;
    QImage image;
    image.loadFromData(bytes);
    auto *entry = new Entry{bytes, QPixmap()};
    if (!image.isNull())
        entry->pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Copied out first, because insert() takes ownership of the entry. A failed decode is stored
    // too, as a null pixmap, so it is not tried again at each repaint.
    const QPixmap result = entry->pixmap;
    cache.insert(key, entry);
    return result;
}

QPixmap TQLocalCoverCache::pixmap(const QByteArray &bytes, const QString &url, const QSize &size, bool *reading)
{
    if (reading)
        *reading = false;
    // Null and empty differ here: an empty but non-null array gives a null pixmap without asking
    // the loader.
    return bytes.isNull() ? TQLocalCoverLoader::shared()->cover(url, size, reading) : pixmap(bytes, size);
}
