#pragma once
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// The one way anything leaves the slice cache and the image cache: trimming to a size cap,
// the start-up sweep of left-over partial files, and clearing. Slices go by track folder
// ("<cache>/<musicId>/<indexId>"), least recently played first; the folders of the track
// playing and the one prefetched are never touched. Images go oldest first. Any thread.
class TQCacheCleaner
{
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQCacheCleaner *make();
    static TQCacheCleaner *shared();

    static constexpr qint64 kDefaultSliceCapBytes = 2ll << 30;
    static constexpr qint64 kDefaultImageCapBytes = 256ll << 20;

    void setCaps(qint64 sliceBytes, qint64 imageBytes);
    qint64 sliceCap() const;

    // The track folders in use (playing, prefetched, being fetched); replaces the earlier set.
    void setKeptFolders(const QStringList &folders);
    // A track started: its folder moves to the end of the eviction order.
    void markPlayed(const QString &trackFolder);

    // At start-up, before any fetch: removes "*.part" files of fetches that never ended, then trims.
    void cleanAtStartup();
    // Brings both caches under their caps.
    void trim();
    // The disk is full: frees `bytes` of the slice cache, least recently played track first,
    // never a kept folder.
    void makeRoom(qint64 bytes);
    // Empties the slice cache but for the kept folders (the folder itself stays; a missing one
    // counts as empty). False when something could not be removed; those paths go to `failed`.
    bool clearSlices(QStringList *failed = nullptr);
    bool clearImages(QStringList *failed = nullptr);

    // Bytes held now.
    static qint64 sliceCacheBytes();
    static qint64 imageCacheBytes();

    static constexpr const char *kPlayedMarker = ".played";

private:
    TQCacheCleaner() = default;
    // Removes unkept track folders, least recently played first, until at most `cap` bytes stay.
    bool evictSlices(qint64 cap, QStringList *failed);
    bool evictImages(qint64 cap, QStringList *failed);
    QSet<QString> keptFolders() const;

    mutable QMutex m_mutex;
    QSet<QString> m_kept;
    qint64 m_sliceCap = kDefaultSliceCapBytes;
    qint64 m_imageCap = kDefaultImageCapBytes;
    QMutex m_work; // one sweep at a time
};
