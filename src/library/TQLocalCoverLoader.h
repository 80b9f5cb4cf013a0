#pragma once
// The covers of the library's views, read from the library table only for what is shown: the
// views hold their tracks without cover bytes, which for a large library would cost far more
// than everything else together. A cover is read and decoded at the size it is drawn on a worker
// thread, and kept while it is likely to be shown again.
#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

#include <deque>
#include <mutex>

class QThreadPool;

class TQLocalCoverLoader : public QObject
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQLocalCoverLoader *make();
    static TQLocalCoverLoader *shared();

    // The cover of the stored track `url`, scaled to fill `size`: at once when it was read
    // before, otherwise a null pixmap while it is read (coverLoaded follows; `reading`, when
    // given, is set). A track without a cover, or whose cover does not decode, stays null.
    QPixmap cover(const QString &url, const QSize &size, bool *reading = nullptr);
    // Forgets every cover: the stored ones may have changed.
    void clear();

    // Covers asked for and not yet delivered (tests).
    int pendingCount() const { return int(m_pending.size()); }

    // Covers kept at most, by the memory their pixels take.
    static constexpr int kCacheKB = 24 * 1024;
    // Requests waiting at most: a fast scroll asks for many that are gone from sight at once.
    static constexpr int kMostWaiting = 256;

signals:
    // A cover asked for is there: the views draw again.
    void coverLoaded();

private:
    struct Key
    {
        QString url;
        QSize size;
        bool operator==(const Key &o) const { return url == o.url && size == o.size; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.url, k.size.width(), k.size.height()); }

    TQLocalCoverLoader();
    void readNext();
    void deliver(const Key &key, const QImage &image, quint64 generation);

    QCache<Key, QPixmap> m_cache{kCacheKB};
    QSet<Key> m_pending;
    QThreadPool *m_pool = nullptr;
    std::mutex m_mutex;
    std::deque<Key> m_waiting; // newest first: what is in sight now is read first
    quint64 m_generation = 0;
};
