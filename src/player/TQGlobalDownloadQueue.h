#pragma once
#include "models/SliceInfoModel.h"
#include "player/TQSliceFetch.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

class QNetworkAccessManager;

// The one slice downloader. It fetches slices into the slice cache in the order they will be
// played: the track at the front of its list from its download index on, then the tracks behind
// it, then what a jump skipped; a few at a time, so a link with a long wait before each reply
// keeps up, and a fetch once started is never started again while it runs. Calls may come from
// any thread; the work runs on the downloader's own thread.
class TQGlobalDownloadQueue : public QObject
{
    Q_OBJECT
public:
    // Made, with its thread, by the composition root (TQAppObjects).
    static TQGlobalDownloadQueue *make();
    static TQGlobalDownloadQueue *sharedInstance();

    // Fetches at once, at most (each slice a file of its own): two, so that at a track's start,
    // when only its first slice can cover the wait for the second, a link with a long wait
    // before each reply has both on their way together.
    static constexpr int kMaxInFlight = 2;
    // What a full disk makes free in the slice cache: several slices of any quality.
    static constexpr qint64 kRoomBytes = 64ll << 20;

    // Brings the track to the front (swapping with the old front when listed) and scans it.
    void addASong(const SliceInfoModelPtr &song);
    // Puts the track at the front and jumps to the slice.
    void addASong(const SliceInfoModelPtr &song, qint32 startIndex);
    // Appends the track (its slices come after those of the tracks before it).
    void addASongToTail(const SliceInfoModelPtr &song);
    // Jumps to a slice of the front track; fetches under way go on.
    void downloadSliceNow(qint32 index);
    // The player waits for a slice of `song`: it goes to the front and that slice is fetched
    // next, unless the track was given up meanwhile (a request sent before the give-up came).
    void askForSlice(const SliceInfoModelPtr &song, qint32 index);
    // Scans the front track and starts the next fetch.
    void checkSongSliceToDownload();

    // Drops every listed track but these (the one playing first, then the one prefetched), and
    // keeps them in that order: a track that is neither needs no more slices. Fetches already
    // running go on. The cache is then trimmed, never touching these tracks, and the one playing
    // counts as just played.
    void retainSongs(const QList<SliceInfoModelPtr> &songs);
    // A track that cannot be played: it leaves the list, and its fetches under way end.
    void giveUp(const SliceInfoModelPtr &song);

    QList<SliceInfoModelPtr> downloadingSongs() const;
    void setDownloadingSongs(const QList<SliceInfoModelPtr> &songs);

    // True when the slice was given up after the retries (until a jump asks for it again).
    bool hasFailed(const SliceInfoModel *song, qint32 index) const;

    void setPolicy(const TQSliceFetch::Policy &policy);

    // How long the device has still to play before it needs slice `index` of the track (the first
    // one it does not have): a fetch whose reply goes silent for longer than that allows is asked
    // for again on new connections. A negative time: nothing is being used up (stopped, paused).
    // Any thread.
    void setTimeAhead(const SliceInfoModelPtr &song, qint32 index, qint64 ms);
    // Waits until the queued calls made so far have run (for tests).
    void sync();

signals:
    void sliceDownloaded(const SliceInfoModelPtr &song, qint32 index);
    void sliceFailed(const SliceInfoModelPtr &song, qint32 index, const QString &error);

private:
    static TQGlobalDownloadQueue *create();
    TQGlobalDownloadQueue();
    ~TQGlobalDownloadQueue() override;
    void post(std::function<void()> fn);
    void doAddASong(const SliceInfoModelPtr &song);
    void doDownloadSliceNow(qint32 index);
    void doCheck();
    // Starts the first slice of [from, to) of the track that is neither on disk, fetching nor
    // given up on; false when there is none.
    bool startNextOf(const SliceInfoModelPtr &song, qint32 from, qint32 to);
    void startFetch(const SliceInfoModelPtr &song, qint32 index);
    bool isFetching(const QString &destination) const;
    // Milliseconds the device can play before it needs slice `index` of `song`; -1: no hurry.
    qint64 msAhead(const SliceInfoModel *song, qint32 index) const;
    // A client whose connections are all new, for every fetch from now on (the old one goes once
    // no fetch uses it).
    QNetworkAccessManager *freshClient();
    void dropRetiredClients();

    QThread m_thread;
    QNetworkAccessManager *m_nam = nullptr;   // lives on m_thread
    QList<QNetworkAccessManager *> m_retired; // replaced, still used by a fetch
    bool m_diskFull = false;                  // said in the log; said again once a slice is stored
    mutable QMutex m_mutex;                   // guards what other threads read
    QList<SliceInfoModelPtr> m_songs;
    QSet<QPair<const SliceInfoModel *, qint32>> m_failed;
    TQSliceFetch::Policy m_policy;
    struct Ahead
    {
        const SliceInfoModel *song = nullptr;
        qint32 index = 0;
        qint64 sliceMs = 0;
        qint64 until = -1; // on m_clock; -1: no hurry
    };
    Ahead m_ahead;
    QElapsedTimer m_clock;
    // Fetches under way, on the downloader's thread.
    struct Running
    {
        TQSliceFetch *fetch;
        SliceInfoModelPtr song;
        qint32 index;
    };
    QList<Running> m_running;
    // Tracks given up, on the downloader's thread, until they are started again.
    QList<std::weak_ptr<SliceInfoModel>> m_givenUp;
    bool isGivenUp(const SliceInfoModelPtr &song) const;
};
