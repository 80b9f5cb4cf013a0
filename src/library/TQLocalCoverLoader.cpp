/*
 * Reads stored covers on one worker thread and keeps the scaled pixmaps for later paints. cover()
 * answers from m_cache or queues the key; readNext() reads and scales on the worker and posts
 * deliver() to the loader's own thread, which fills the cache and emits coverLoaded(). m_mutex
 * guards m_waiting and m_generation, which both threads use. cover() and deliver() use m_cache and
 * m_pending without it, so cover() and clear() belong on the loader's thread.
 */
#include "library/TQLocalCoverLoader.h"
#include "platform/TQLongLived.h"

#include "db/TQLocalHiresDB.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QThreadPool>

// Lives as long as the process, and so does its worker: a read under way never holds the exit.
TQLocalCoverLoader *TQLocalCoverLoader::make()
{
    return TQLongLived<TQLocalCoverLoader>::make([] { return new TQLocalCoverLoader; });
}

TQLocalCoverLoader *TQLocalCoverLoader::shared()
{
    return TQLongLived<TQLocalCoverLoader>::get("TQLocalCoverLoader", [] { return new TQLocalCoverLoader; });
}

TQLocalCoverLoader::TQLocalCoverLoader() : m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(1);
}

QPixmap TQLocalCoverLoader::cover(const QString &url, const QSize &size, bool *reading)
{
    if (reading)
        *reading = false;
    if (url.isEmpty() || size.isEmpty())
        return QPixmap();
    const Key key{url, size};
    // A cached null pixmap means the cover was read and not found, so `reading` stays false.
    if (const QPixmap *known = m_cache.object(key))
        return *known;
    if (reading)
        *reading = true;
    if (m_pending.contains(key))
        return QPixmap();
    m_pending.insert(key);
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_front(key);
        // The oldest requests are the ones scrolled out of sight; asked for again when shown.
        while (m_waiting.size() > size_t(kMostWaiting)) {
            const Key dropped = m_waiting.back();
            m_waiting.pop_back();
            QMetaObject::invokeMethod(
                this, [this, dropped] { m_pending.remove(dropped); }, Qt::QueuedConnection);
        }
    }
    // One task per queued key; when keys were dropped or cleared, the surplus tasks find the queue
    // empty and end.
    m_pool->start([this] { readNext(); });
    return QPixmap();
}

void TQLocalCoverLoader::readNext()
{
    Key key;
    quint64 generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.empty())
            return;
        key = m_waiting.front();
        m_waiting.pop_front();
        // Taken under the same lock as the key, so a clear() during the read makes it differ in
        // deliver().
        generation = m_generation;
    }
    const QByteArray bytes = TQLocalHiresDB::coverOfUrl(key.url);
    QImage image;
    if (!bytes.isEmpty() && image.loadFromData(bytes))
        image = image.scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QMetaObject::invokeMethod(
        this, [this, key, image, generation] { deliver(key, image, generation); }, Qt::QueuedConnection);
}

void TQLocalCoverLoader::deliver(const Key &key, const QImage &image, quint64 generation)
{
    m_pending.remove(key);
    {
        std::lock_guard lock(m_mutex);
        // Read before a clear: the stored cover may have changed since.
        if (generation != m_generation)
            return;
    }
    auto *pixmap = new QPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // Cost in KB at 4 bytes a pixel: 128 x 128 gives 64, and a null pixmap counts as 1.
    const qsizetype kb = qMax<qsizetype>(1, qsizetype(pixmap->width()) * pixmap->height() * 4 / 1024);
    m_cache.insert(key, pixmap, kb);
    emit coverLoaded();
}

void TQLocalCoverLoader::clear()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_waiting.clear();
    m_cache.clear();
    m_pending.clear();
}
