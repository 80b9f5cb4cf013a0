/*
 * Runs library syncs one at a time on a worker thread that the first submit starts. A job walks
 * its folders and stores each titled file. Only when the whole walk ended without a newer submit
 * does it delete the rows it did not find. Callbacks are collected under a mutex of their own and
 * run in batches on the main thread, so the worker does not wait for them. The generation number,
 * raised by each submit, is how a running job learns that it must stop.
 */
#include "library/TQLocalHiresScanQueue.h"
#include "platform/TQLongLived.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "library/LibraryLog.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQStoredCover.h"
#include "platform/TQFreedMemory.h"
#include "platform/TQTrace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSet>

#include <chrono>

namespace {

// The call is queued even from the main thread itself, so `fn` runs in a later turn of the event
// loop. Without an application object it is dropped.
void onMainThread(const std::function<void()> &fn)
{
    if (fn && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::QueuedConnection);
}

} // namespace

// Lives as long as the process: a sync outlives any page that started it.
TQLocalHiresScanQueue *TQLocalHiresScanQueue::make()
{
    return TQLongLived<TQLocalHiresScanQueue>::make([] { return new TQLocalHiresScanQueue; });
}

TQLocalHiresScanQueue *TQLocalHiresScanQueue::shared()
{
    return TQLongLived<TQLocalHiresScanQueue>::get("TQLocalHiresScanQueue", [] { return new TQLocalHiresScanQueue; });
}

// Raising the generation makes a running job return at its next check, and m_stop then ends the
// worker's loop. The join comes after the lock is released, because the worker needs m_mutex to
// get out.
TQLocalHiresScanQueue::~TQLocalHiresScanQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        ++m_generation;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void TQLocalHiresScanQueue::submit(const QList<QUrl> &folders, const Callback &success, const Callback &finished)
{
    {
        std::lock_guard lock(m_mutex);
        // With job 4 running and job 5 waiting, this submit becomes 6: it overwrites 5, which
        // never runs, and 4 stops at its next check.
        const quint64 generation = ++m_generation;
        m_pending = Job{folders, success, finished, generation};
        // Tested under the lock, so two submits at once cannot start two workers.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { runWorker(); });
    }
    m_changed.notify_all();
}

bool TQLocalHiresScanQueue::isBusy()
{
    std::lock_guard lock(m_mutex);
    return m_running || m_pending.has_value();
}

bool TQLocalHiresScanQueue::isRunning()
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

bool TQLocalHiresScanQueue::waitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Idle means the worker is done. Callbacks already queued for the main thread may still be to
    // come, and surely are when the main thread is the one waiting here.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !m_running && !m_pending.has_value(); });
}

void TQLocalHiresScanQueue::runWorker()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || m_pending.has_value(); });
            // Stopping goes before a waiting job, which is then dropped.
            if (m_stop)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            // Set under the same lock that empties m_pending, so isBusy() sees no idle gap between
            // the two.
            m_running = true;
        }
        // Runs without the lock, or submit() could not supersede the job while it works.
        runJob(job);
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_changed.notify_all();
    }
}

void TQLocalHiresScanQueue::report(const Callback &fn)
{
    if (!fn || !QCoreApplication::instance())
        return;
    std::lock_guard lock(m_reportMutex);
    m_reports.push_back(fn);
}

void TQLocalHiresScanQueue::endReports(const Callback &last)
{
    // Queued behind the job's file reports, so `finished` runs after the last `success`. The next
    // job posts its startDeliveries later than this stop, so its timer keeps running.
    report(last);
    onMainThread([this] {
        deliverReports();
        if (m_deliveries)
            m_deliveries->stop();
    });
}

void TQLocalHiresScanQueue::startDeliveries()
{
    // Waking the main thread for every file costs about as much as reading the file's tags.
    if (!m_deliveries) {
        // Created here because a QTimer fires on the thread it belongs to. The application owns
        // it, and the QPointer turns null when it goes.
        m_deliveries = new QTimer(QCoreApplication::instance());
        m_deliveries->setInterval(kReportIntervalMs);
        QObject::connect(m_deliveries, &QTimer::timeout, [this] { deliverReports(); });
    }
    m_deliveries->start();
}

void TQLocalHiresScanQueue::deliverReports()
{
    std::vector<Callback> due;
    {
        std::lock_guard lock(m_reportMutex);
        // Taken out under the lock but run outside it, so that a slow callback does not block the
        // worker's next report.
        due.swap(m_reports);
    }
    for (const Callback &fn : due)
        fn();
}

void TQLocalHiresScanQueue::runJob(const Job &job)
{
    onMainThread([this] { startDeliveries(); });
    bool complete = false;
    // Covers every return below: a superseded job still delivers its reports and stops the timer,
    // but its `finished` is not called.
    const auto end = qScopeGuard([&] {
        endReports(complete ? job.finished : Callback());
        TQFreedMemory::giveBackSoon();
    });
    QSet<QString> found;
    QSet<QString> leftOut;
    TQStoredCover covers;
    QStringList unreachable;
    for (const QUrl &folder : job.folders) {
        if (superseded(job))
            return;
        const QString parentUrl = TQLocalHiresManager::urlText(folder);
        const QFileInfo info(folder.toLocalFile());
        // A folder that is not there now (an unplugged drive) keeps its tracks.
        if (!info.isDir() || !info.isReadable())
            unreachable.append(parentUrl);
        // A folder that cannot be listed counts as walked with no files, so false comes only from
        // a newer submit or the destructor.
        const bool walked = TQLocalHiresManager::walkFolder(folder, [&](const QString &path) {
            if (superseded(job))
                return false;
            qCDebug(cwTrace).noquote() << "library: scan" << path;
            QString why;
            const TQLocalMusicModelPtr model = TQLocalHiresManager::recordOfFile(path, parentUrl, &why);
            if (!model) {
                // Only files with a title are stored; the log says which were not, and why.
                if (!leftOut.contains(path)) {
                    // Chosen folders may overlap: a file under both /music and /music/new is
                    // visited twice but logged once.
                    leftOut.insert(path);
                    qCInfo(cwLibrary).noquote() << QStringLiteral("library: left out %1: %2").arg(path, why);
                }
                return true;
            }
            found.insert(model->url);
            // One cover per album, no heavier than a view needs; the album's other rows read it.
            model->image = covers.forAlbum(model->album, model->artist, model->image);
            TQLocalHiresDB::StoreLocalHiresModel(model);
            report(job.success);
            return true;
        });
        if (!walked)
            return;
    }
    // The last check before rows are deleted: `found` answers only for this job's folders, not for
    // those of a newer one.
    if (superseded(job))
        return;
    for (const QString &parent : unreachable)
        for (const TQLocalMusicModelPtr &m :
             TQLocalHiresDB::GetAllLocalHiresCondition({{QStringLiteral("parentUrl"), parent}}))
            found.insert(m->url);
    TQLocalHiresDB::DeleteLocalHiresExcept(found);
    TQDBHelper::shared()->queue()->flush();
    complete = true;
}
