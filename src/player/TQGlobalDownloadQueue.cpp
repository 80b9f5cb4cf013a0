#include "player/TQGlobalDownloadQueue.h"
#include "foundation/TQCacheCleaner.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSemaphore>

TQGlobalDownloadQueue *TQGlobalDownloadQueue::sharedInstance()
{
    static TQGlobalDownloadQueue *instance = [] {
        auto *q = new TQGlobalDownloadQueue;
        // The thread ends with the application; the object itself lives on.
        qAddPostRoutine([] {
            TQGlobalDownloadQueue *d = sharedInstance();
            QMetaObject::invokeMethod(d, [d] {
                for (const Running &r : d->m_running)
                    delete r.fetch;
                d->m_running.clear();
                d->m_current = nullptr;
                delete d->m_nam;
                d->m_nam = nullptr;
            }, Qt::BlockingQueuedConnection);
            d->m_thread.quit();
            d->m_thread.wait();
        });
        return q;
    }();
    return instance;
}

TQGlobalDownloadQueue::TQGlobalDownloadQueue()
{
    m_thread.setObjectName(QStringLiteral("slice downloader"));
    moveToThread(&m_thread);
    m_thread.start();
    post([this] { m_nam = new QNetworkAccessManager; });
}

TQGlobalDownloadQueue::~TQGlobalDownloadQueue()
{
    m_thread.quit();
    m_thread.wait();
}

void TQGlobalDownloadQueue::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void TQGlobalDownloadQueue::sync()
{
    if (QThread::currentThread() == &m_thread)
        return;
    QSemaphore done;
    post([&done] { done.release(); });
    done.acquire();
}

void TQGlobalDownloadQueue::setPolicy(const TQSliceFetch::Policy &policy)
{
    QMutexLocker lock(&m_mutex);
    m_policy = policy;
}

QList<SliceInfoModelPtr> TQGlobalDownloadQueue::downloadingSongs() const
{
    QMutexLocker lock(&m_mutex);
    return m_songs;
}

void TQGlobalDownloadQueue::setDownloadingSongs(const QList<SliceInfoModelPtr> &songs)
{
    post([this, songs] {
        QMutexLocker lock(&m_mutex);
        m_songs = songs;
    });
}

void TQGlobalDownloadQueue::retainSongs(const QList<SliceInfoModelPtr> &songs)
{
    post([this, songs] {
        QMutexLocker lock(&m_mutex);
        m_songs.removeIf([&songs](const SliceInfoModelPtr &s) { return !songs.contains(s); });
        // Given-up marks name tracks by address: one of a dropped track must not stick to a
        // later track that happens to get the same address.
        m_failed.removeIf([this](const QPair<const SliceInfoModel *, qint32> &f) {
            for (const SliceInfoModelPtr &s : std::as_const(m_songs))
                if (s.get() == f.first)
                    return false;
            return true;
        });
        QStringList inUse;
        for (const SliceInfoModelPtr &s : std::as_const(m_songs))
            inUse << s->trackFolder();
        for (const Running &r : std::as_const(m_running))
            inUse << r.song->trackFolder();
        lock.unlock();
        TQCacheCleaner *cache = TQCacheCleaner::shared();
        cache->setKeptFolders(inUse);
        if (!songs.isEmpty() && songs.first())
            cache->markPlayed(songs.first()->trackFolder());
        cache->trim();
    });
}

bool TQGlobalDownloadQueue::hasFailed(const SliceInfoModel *song, qint32 index) const
{
    QMutexLocker lock(&m_mutex);
    return m_failed.contains({song, index});
}

void TQGlobalDownloadQueue::addASong(const SliceInfoModelPtr &song)
{
    if (song)
        post([this, song] { doAddASong(song); });
}

void TQGlobalDownloadQueue::addASong(const SliceInfoModelPtr &song, qint32 startIndex)
{
    if (!song)
        return;
    post([this, song, startIndex] {
        cancelCurrent();
        {
            QMutexLocker lock(&m_mutex);
            m_songs.removeAll(song);
            m_songs.prepend(song);
        }
        doDownloadSliceNow(startIndex);
    });
}

void TQGlobalDownloadQueue::addASongToTail(const SliceInfoModelPtr &song)
{
    if (!song)
        return;
    post([this, song] {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_songs.contains(song))
                m_songs.append(song);
        }
        if (!m_current)
            doCheck();
    });
}

void TQGlobalDownloadQueue::downloadSliceNow(qint32 index)
{
    post([this, index] { doDownloadSliceNow(index); });
}

void TQGlobalDownloadQueue::checkSongSliceToDownload()
{
    post([this] { doCheck(); });
}

void TQGlobalDownloadQueue::doAddASong(const SliceInfoModelPtr &song)
{
    {
        QMutexLocker lock(&m_mutex);
        const qsizetype j = m_songs.indexOf(song);
        if (j >= 0 && song == m_currentSong && j == 0)
            return;
        if (j > 0)
            m_songs.swapItemsAt(0, j);
        else if (j < 0)
            m_songs.prepend(song);
    }
    doCheck();
}

void TQGlobalDownloadQueue::doDownloadSliceNow(qint32 index)
{
    SliceInfoModelPtr front;
    {
        QMutexLocker lock(&m_mutex);
        qDebug("self.downloadingSongs.count = %d  currentSong.downloadIndex = %d", int(m_songs.size()),
               m_currentSong ? m_currentSong->getDownloadIndex() : -1);
        if (m_songs.isEmpty())
            return;
        front = m_currentSong = m_songs.first();
        if (index < 0 || index >= front->sliceFilePaths().size())
            return;
        // The slice already on its way (or given up on until now) needs no new request...
        if (index == front->getDownloadIndex() && isFetching(front->sliceFilePaths().at(index)))
            return;
        // ...but asking again for a slice that was given up on tries it afresh.
        m_failed.remove({front.get(), index});
    }
    if (QFile::exists(front->sliceFilePaths().at(index)) && !isFetching(front->sliceFilePaths().at(index))) {
        front->setDownloadIndex(index);
        doCheck();
        return;
    }
    if (m_current && !(m_currentFetchSong == front && m_currentFetchIndex == index))
        cancelCurrent();
    front->setDownloadIndex(index);
    doCheck();
}

bool TQGlobalDownloadQueue::isFetching(const QString &destination) const
{
    // By file, not by track: a replayed track is a new index object with the same files, and two
    // fetches of one file would share its ".part".
    for (const Running &r : m_running)
        if (r.fetch->destination() == destination)
            return true;
    return false;
}

void TQGlobalDownloadQueue::cancelCurrent()
{
    if (!m_current)
        return;
    for (qsizetype i = 0; i < m_running.size(); ++i) {
        if (m_running.at(i).fetch == m_current) {
            m_running.removeAt(i);
            break;
        }
    }
    m_current->cancel();
    m_current->deleteLater();
    m_current = nullptr;
    m_currentFetchSong.reset();
    m_currentFetchIndex = -1;
}

void TQGlobalDownloadQueue::doCheck()
{
    SliceInfoModelPtr song;
    {
        QMutexLocker lock(&m_mutex);
        if (m_songs.isEmpty())
            return;
        song = m_currentSong = m_songs.first();
    }
    const QStringList &paths = song->sliceFilePaths();
    const qint32 n = qint32(paths.size());
    if (n == 0 || song->sliceDownloadList().size() != n)
        return;
    if (m_current && m_currentFetchSong == song)
        return; // one slice of the front track at a time
    qint32 start = song->getDownloadIndex();
    if (start < 0 || start >= n)
        start = 0;
    // From the start index to the end, then the slices a jump skipped.
    for (qint32 k = 0; k < n; ++k) {
        const qint32 i = (start + k) % n;
        if (QFile::exists(paths.at(i)) || isFetching(paths.at(i)) || hasFailed(song.get(), i))
            continue;
        song->setDownloadIndex(i);
        qDebug().noquote() << "这个切片不存在 要下载  " << paths.at(i);
        startFetch(song, i);
        return;
    }
}

void TQGlobalDownloadQueue::startFetch(const SliceInfoModelPtr &song, qint32 index)
{
    if (!m_nam)
        return;
    TQSliceFetch::Policy policy;
    {
        QMutexLocker lock(&m_mutex);
        policy = m_policy;
    }
    auto *fetch = new TQSliceFetch(m_nam, song->sliceDownloadList().at(index), song->sliceFilePaths().at(index),
                                   policy, this);
    cwaudio::FlacExpectation expect;
    expect.sampleRate = song->sampleRate;
    expect.sampleBit = song->sampleBit;
    expect.maxSamples = qint64(song->frameSize) * song->segmentSize;
    fetch->setExpectation(expect);
    // An earlier scan's fetch of another track goes on alongside this one.
    m_current = fetch;
    m_currentFetchSong = song;
    m_currentFetchIndex = index;
    m_running.append({fetch, song, index});
    auto finish = [this, fetch, song, index](bool ok, const QString &error) {
        for (qsizetype i = 0; i < m_running.size(); ++i)
            if (m_running.at(i).fetch == fetch) {
                m_running.removeAt(i);
                break;
            }
        const bool wasCurrent = fetch == m_current;
        if (wasCurrent) {
            m_current = nullptr;
            m_currentFetchSong.reset();
            m_currentFetchIndex = -1;
        }
        fetch->deleteLater();
        if (ok) {
            qDebug("切片下载成功了");
            if (song->getDownloadIndex() == index)
                song->setDownloadIndex(index + 1);
            emit sliceDownloaded(song, index);
        } else {
            {
                QMutexLocker lock(&m_mutex);
                m_failed.insert({song.get(), index});
            }
            emit sliceFailed(song, index, error);
        }
        doCheck();
    };
    connect(fetch, &TQSliceFetch::finished, this, [finish] { finish(true, QString()); });
    connect(fetch, &TQSliceFetch::failed, this, [finish](const QString &e) { finish(false, e); });
    qDebug().noquote() << "des path " << song->sliceFilePaths().at(index);
    fetch->start();
}
