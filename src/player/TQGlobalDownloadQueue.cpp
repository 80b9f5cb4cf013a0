#include "player/TQGlobalDownloadQueue.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQCacheCleaner.h"
#include "platform/TQLongLived.h"
#include "platform/TQNetworkAccess.h"
#include "platform/TQQueuedCall.h"
#include "player/PlayerLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QUrl>

TQGlobalDownloadQueue *TQGlobalDownloadQueue::create()
{
    auto *q = new TQGlobalDownloadQueue;
    // The thread ends with the application; the object itself lives on.
    qAddPostRoutine([] {
        TQGlobalDownloadQueue *d = sharedInstance();
        TQQueuedCall::block(d, [d] {
            for (const Running &r : d->m_running)
                delete r.fetch;
            d->m_running.clear();
            delete d->m_nam;
            d->m_nam = nullptr;
        });
        d->m_thread.quit();
        d->m_thread.wait();
    });
    return q;
}

TQGlobalDownloadQueue *TQGlobalDownloadQueue::make()
{
    return TQLongLived<TQGlobalDownloadQueue>::make(&TQGlobalDownloadQueue::create);
}

TQGlobalDownloadQueue *TQGlobalDownloadQueue::sharedInstance()
{
    return TQLongLived<TQGlobalDownloadQueue>::get("TQGlobalDownloadQueue", &TQGlobalDownloadQueue::create);
}

TQGlobalDownloadQueue::TQGlobalDownloadQueue()
{
    m_clock.start();
    m_thread.setObjectName(QStringLiteral("slice downloader"));
    moveToThread(&m_thread);
    m_thread.start();
    post([this] { m_nam = TQNetworkAccess::makeManager(); });
}

TQGlobalDownloadQueue::~TQGlobalDownloadQueue()
{
    m_thread.quit();
    m_thread.wait();
}

void TQGlobalDownloadQueue::post(std::function<void()> fn)
{
    TQQueuedCall::post(this, std::move(fn));
}

void TQGlobalDownloadQueue::sync()
{
    if (QThread::currentThread() == &m_thread)
        return;
    TQQueuedCall::block(this, [] {});
}

void TQGlobalDownloadQueue::setPolicy(const TQSliceFetch::Policy &policy)
{
    QMutexLocker lock(&m_mutex);
    m_policy = policy;
}

void TQGlobalDownloadQueue::setTimeAhead(const SliceInfoModelPtr &song, qint32 index, qint64 ms)
{
    QMutexLocker lock(&m_mutex);
    m_ahead.song = song.get();
    m_ahead.index = index;
    m_ahead.sliceMs = song ? qint64(double(song->sliceDuration()) * 1000) : 0;
    m_ahead.until = ms < 0 || !song ? -1 : m_clock.elapsed() + ms;
}

qint64 TQGlobalDownloadQueue::msAhead(const SliceInfoModel *song, qint32 index) const
{
    QMutexLocker lock(&m_mutex);
    if (m_ahead.until < 0)
        return -1;
    qint64 ms = qMax<qint64>(0, m_ahead.until - m_clock.elapsed());
    // A later slice of the same track is needed that much later; one of another track (the
    // next one) is taken to be needed as soon as the first missing one.
    if (song == m_ahead.song && index > m_ahead.index)
        ms += qint64(index - m_ahead.index) * m_ahead.sliceMs;
    return ms;
}

QNetworkAccessManager *TQGlobalDownloadQueue::freshClient()
{
    // A dead connection seldom dies alone (a network that dropped, a router that forgot them):
    // the connections kept for later go with it.
    if (m_nam)
        m_retired << m_nam;
    m_nam = TQNetworkAccess::makeManager();
    dropRetiredClients();
    return m_nam;
}

void TQGlobalDownloadQueue::dropRetiredClients()
{
    for (qsizetype i = m_retired.size() - 1; i >= 0; --i) {
        QNetworkAccessManager *old = m_retired.at(i);
        bool used = false;
        for (const Running &r : std::as_const(m_running))
            used = used || r.fetch->client() == old;
        if (!used)
            m_retired.takeAt(i)->deleteLater();
    }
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
        QList<SliceInfoModelPtr> kept;
        for (const SliceInfoModelPtr &s : songs)
            if (s && m_songs.contains(s) && !kept.contains(s))
                kept << s;
        m_songs = kept;
        // Given-up marks name tracks by address: one of a dropped track must not stick to a
        // later track that happens to get the same address.
        m_failed.removeIf([this](const QPair<const SliceInfoModel *, qint32> &f) {
            for (const SliceInfoModelPtr &s : std::as_const(m_songs))
                if (s.get() == f.first)
                    return false;
            return true;
        });
        // A fetch of a track no longer listed goes on while it runs (its slice may still serve), but
        // is not asked for again: one waiting to try again ends now.
        for (qsizetype i = m_running.size() - 1; i >= 0; --i) {
            if (m_songs.contains(m_running.at(i).song))
                continue;
            TQSliceFetch *fetch = m_running.at(i).fetch;
            if (fetch->waitsToRetry()) {
                m_running.removeAt(i);
                fetch->cancel();
                fetch->deleteLater();
            } else {
                fetch->endAtNextFailure();
            }
        }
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
        doCheck();
    });
}

void TQGlobalDownloadQueue::giveUp(const SliceInfoModelPtr &song)
{
    if (!song)
        return;
    // At once when told here (by a failure's receiver): the fetch that follows a failure must
    // not be one of this track's.
    auto drop = [this, song] {
        m_givenUp.removeIf([](const std::weak_ptr<SliceInfoModel> &w) { return w.expired(); });
        if (!isGivenUp(song))
            m_givenUp.append(song);
        {
            QMutexLocker lock(&m_mutex);
            m_songs.removeAll(song);
            m_failed.removeIf(
                [&song](const QPair<const SliceInfoModel *, qint32> &f) { return f.first == song.get(); });
        }
        for (qsizetype i = m_running.size() - 1; i >= 0; --i) {
            if (m_running.at(i).song != song)
                continue;
            TQSliceFetch *fetch = m_running.takeAt(i).fetch;
            fetch->cancel();
            fetch->deleteLater();
        }
        doCheck();
    };
    if (QThread::currentThread() == &m_thread)
        drop();
    else
        post(drop);
}

bool TQGlobalDownloadQueue::hasFailed(const SliceInfoModel *song, qint32 index) const
{
    QMutexLocker lock(&m_mutex);
    return m_failed.contains({song, index});
}

void TQGlobalDownloadQueue::addASong(const SliceInfoModelPtr &song)
{
    if (!song)
        return;
    // A track started afresh, given up before or not.
    post([this, song] {
        m_givenUp.removeIf([&song](const std::weak_ptr<SliceInfoModel> &w) { return w.lock() == song; });
        doAddASong(song);
    });
}

void TQGlobalDownloadQueue::askForSlice(const SliceInfoModelPtr &song, qint32 index)
{
    if (!song)
        return;
    post([this, song, index] {
        if (isGivenUp(song))
            return;
        doAddASong(song);
        doDownloadSliceNow(index);
    });
}

bool TQGlobalDownloadQueue::isGivenUp(const SliceInfoModelPtr &song) const
{
    for (const std::weak_ptr<SliceInfoModel> &w : m_givenUp)
        if (w.lock() == song)
            return true;
    return false;
}

void TQGlobalDownloadQueue::addASong(const SliceInfoModelPtr &song, qint32 startIndex)
{
    if (!song)
        return;
    post([this, song, startIndex] {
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
        if (m_songs.isEmpty())
            return;
        front = m_songs.first();
        if (index < 0 || index >= front->sliceFilePaths().size())
            return;
        // Asking again for a slice that was given up on tries it afresh; one on its way already
        // is left to come.
        if (!isFetching(front->sliceFilePaths().at(index)))
            m_failed.remove({front.get(), index});
    }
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

bool TQGlobalDownloadQueue::startNextOf(const SliceInfoModelPtr &song, qint32 from, qint32 to)
{
    if (!m_nam)
        return false;
    const QStringList &paths = song->sliceFilePaths();
    for (qint32 i = from; i < to; ++i) {
        if (QFile::exists(paths.at(i)) || isFetching(paths.at(i)) || hasFailed(song.get(), i))
            continue;
        qCDebug(cwPlayer).noquote() << "这个切片不存在 要下载  " << paths.at(i);
        startFetch(song, i);
        return true;
    }
    return false;
}

void TQGlobalDownloadQueue::doCheck()
{
    const QList<SliceInfoModelPtr> songs = downloadingSongs();
    // In playing order: each track from its download index on, then what jumps skipped.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SliceInfoModelPtr &song : songs) {
            const qint32 n = qint32(song->sliceFilePaths().size());
            if (n == 0 || song->sliceDownloadList().size() != n)
                continue;
            qint32 start = song->getDownloadIndex();
            if (start < 0 || start >= n)
                start = 0;
            const qint32 from = pass == 0 ? start : 0, to = pass == 0 ? n : start;
            bool started = true;
            while (started && m_running.size() < kMaxInFlight)
                started = startNextOf(song, from, to);
            if (m_running.size() >= kMaxInFlight)
                return;
        }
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
    auto *fetch = new TQSliceFetch(m_nam, song->sliceDownloadList().at(index), song->sliceFilePaths().at(index), policy,
                                   this);
    cwaudio::FlacExpectation expect;
    expect.sampleRate = song->sampleRate;
    expect.sampleBit = song->sampleBit;
    expect.maxSamples = qint64(song->frameSize) * song->segmentSize;
    fetch->setExpectation(expect);
    // The service's own host, and the host its slice index names for the slices.
    QStringList hosts{QUrl(TQAppConfig::apiBaseURL()).host()};
    const QUrl base(song->baseUrl);
    if (base.scheme() == QLatin1String("http") || base.scheme() == QLatin1String("https"))
        hosts << base.host();
    fetch->setAllowedHosts(hosts);
    fetch->setTimeAhead([this, s = song.get(), index] { return msAhead(s, index); });
    fetch->setFreshClient([this] { return freshClient(); });
    connect(fetch, &TQSliceFetch::diskFull, this,
            [this](const QString &why) {
                if (m_diskFull)
                    return;
                m_diskFull = true;
                qCWarning(cwPlayer).noquote()
                    << "slice cache: the disk is full (" + why
                           + "); tracks played longest ago make room, the slice is asked for again until "
                             "there is room, and what is whole in the cache plays on";
                // Only the cache's own files, and none of a track in use.
                TQCacheCleaner::shared()->makeRoom(kRoomBytes);
            });
    m_running.append({fetch, song, index});
    auto finish = [this, fetch, song, index](bool ok, const QString &error) {
        for (qsizetype i = 0; i < m_running.size(); ++i)
            if (m_running.at(i).fetch == fetch) {
                m_running.removeAt(i);
                break;
            }
        fetch->deleteLater();
        dropRetiredClients();
        if (ok) {
            qCDebug(cwPlayer, "切片下载成功了");
            if (m_diskFull) {
                m_diskFull = false;
                qCInfo(cwPlayer, "slice cache: there is room on the disk again");
            }
            emit sliceDownloaded(song, index);
        } else {
            {
                QMutexLocker lock(&m_mutex);
                // Given-up marks name tracks by address: none for a track no longer listed.
                if (m_songs.contains(song))
                    m_failed.insert({song.get(), index});
            }
            emit sliceFailed(song, index, error);
        }
        doCheck();
    };
    connect(fetch, &TQSliceFetch::finished, this, [finish] { finish(true, QString()); });
    connect(fetch, &TQSliceFetch::failed, this, [finish](const QString &e) { finish(false, e); });
    qCDebug(cwPlayer).noquote() << "des path " << song->sliceFilePaths().at(index);
    fetch->start();
}
