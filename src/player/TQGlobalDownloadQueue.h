#pragma once
#include "net/models/SliceInfoModel.h"
#include "player/TQSliceFetch.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

class QNetworkAccessManager;

// The one slice downloader. It fetches the slices of the track at the front of its list one
// after another into the slice cache. Calls may come from any thread; the work runs on the
// downloader's own thread.
class TQGlobalDownloadQueue : public QObject
{
    Q_OBJECT
public:
    static TQGlobalDownloadQueue *sharedInstance();

    // Brings the track to the front (swapping with the old front when listed) and scans it.
    void addASong(const SliceInfoModelPtr &song);
    // Puts the track at the front and jumps to the slice.
    void addASong(const SliceInfoModelPtr &song, qint32 startIndex);
    // Appends the track; scans only when idle.
    void addASongToTail(const SliceInfoModelPtr &song);
    // Jumps to a slice of the front track.
    void downloadSliceNow(qint32 index);
    // Scans the front track and starts the next fetch.
    void checkSongSliceToDownload();

    // Drops every listed track but these (the one playing first, then the one prefetched): a
    // track that is neither needs no more slices. Fetches already running go on. The cache is
    // then trimmed, never touching these tracks, and the one playing counts as just played.
    void retainSongs(const QList<SliceInfoModelPtr> &songs);

    QList<SliceInfoModelPtr> downloadingSongs() const;
    void setDownloadingSongs(const QList<SliceInfoModelPtr> &songs);

    // True when the slice was given up after the retries (until a jump asks for it again).
    bool hasFailed(const SliceInfoModel *song, qint32 index) const;

    void setPolicy(const TQSliceFetch::Policy &policy);
    // Waits until the queued calls made so far have run (for tests).
    void sync();

signals:
    void sliceDownloaded(const SliceInfoModelPtr &song, qint32 index);
    void sliceFailed(const SliceInfoModelPtr &song, qint32 index, const QString &error);

private:
    TQGlobalDownloadQueue();
    ~TQGlobalDownloadQueue() override;
    void post(std::function<void()> fn);
    void doAddASong(const SliceInfoModelPtr &song);
    void doDownloadSliceNow(qint32 index);
    void doCheck();
    void startFetch(const SliceInfoModelPtr &song, qint32 index);
    void cancelCurrent();
    bool isFetching(const QString &destination) const;

    QThread m_thread;
    QNetworkAccessManager *m_nam = nullptr; // lives on m_thread
    mutable QMutex m_mutex;                 // guards what other threads read
    QList<SliceInfoModelPtr> m_songs;
    SliceInfoModelPtr m_currentSong;
    QSet<QPair<const SliceInfoModel *, qint32>> m_failed;
    TQSliceFetch::Policy m_policy;
    // Fetches on the downloader's thread: the scan's own, and earlier ones left to finish.
    TQSliceFetch *m_current = nullptr;
    SliceInfoModelPtr m_currentFetchSong;
    qint32 m_currentFetchIndex = -1;
    struct Running { TQSliceFetch *fetch; SliceInfoModelPtr song; qint32 index; };
    QList<Running> m_running;
};
