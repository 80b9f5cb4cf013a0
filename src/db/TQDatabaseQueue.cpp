#include "db/TQDatabaseQueue.h"

#include "db/DbLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <sqlite3.h>

#include <utility>

TQDatabaseQueue::TQDatabaseQueue(const QString &path, std::function<bool(TQDatabase &)> onOpen)
    : m_path(path)
    , m_onOpen(std::move(onOpen))
{
    std::lock_guard lock(m_mutex);
    ensureOpen();
}

TQDatabaseQueue::~TQDatabaseQueue()
{
    // What was handed over is done before the file closes; a write that still finds the file
    // locked gets one more try.
    {
        std::lock_guard lock(m_jobsMutex);
        m_stopJobs = true;
    }
    m_jobsChanged.notify_all();
    if (m_jobsThread.joinable())
        m_jobsThread.join();
    if (m_lostWrites > 0)
        qCWarning(cwDb).noquote() << "db:" << m_lostWrites << "writes were not stored:" << m_path
                                  << "stayed locked by another program";
    {
        std::lock_guard lock(m_mutex);
        m_stopFlusher = true;
    }
    m_batchChanged.notify_all();
    if (m_flusher.joinable())
        m_flusher.join();
    std::lock_guard lock(m_mutex);
    commitBatch();
    m_db.close();
}

void TQDatabaseQueue::commitBatch()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    m_batchCount = 0;
    if (m_db.inTransaction() && !m_db.commit())
        m_db.rollback();
}

void TQDatabaseQueue::flush()
{
    std::lock_guard lock(m_mutex);
    commitBatch();
}

void TQDatabaseQueue::checkpoint()
{
    // SQLite empties the log as the last connection closes; the program's stays open to its end
    // (table operations may still run), so the log would stay behind as large as it grew. Another
    // program reading the file holds the copy off no longer than the busy wait.
    std::lock_guard lock(m_mutex);
    if (m_db.isOpen())
        sqlite3_wal_checkpoint_v2(m_db.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void TQDatabaseQueue::runFlusher()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopFlusher) {
        if (!m_batchOpen) {
            m_batchChanged.wait(lock);
            continue;
        }
        const auto due = m_lastBatchWrite + kBatchIdle;
        if (std::chrono::steady_clock::now() >= due)
            commitBatch();
        else
            m_batchChanged.wait_until(lock, due);
    }
}

TQDatabaseQueue::Attempt TQDatabaseQueue::beginBatch()
{
    if (m_batchOpen || m_db.inTransaction())
        return Attempt::Done;
    // The write lock is taken as the batch begins: once it is open, no write of it can find
    // the file locked and be lost with the batch. If this fails otherwise, the write commits
    // on its own and reports its own failure.
    m_db.clearBusy();
    m_db.setLogsErrors(false);
    m_batchOpen = m_db.executeStatements(QStringLiteral("begin immediate transaction"));
    m_db.setLogsErrors(true);
    if (m_batchOpen)
        return Attempt::Done;
    return m_db.metBusy() ? Attempt::Locked : Attempt::Failed;
}

void TQDatabaseQueue::endBatchedWrite()
{
    if (m_batchOpen && !m_db.inTransaction()) {
        // SQLite rolled the transaction back on a failure: the earlier writes are gone with it.
        qCWarning(cwDb) << "db: a batch of writes was rolled back";
        m_batchOpen = false;
        m_batchCount = 0;
    }
    if (m_batchOpen && ++m_batchCount >= kBatchLimit)
        commitBatch();
    m_lastBatchWrite = std::chrono::steady_clock::now();
    if (m_batchOpen && !m_flusher.joinable())
        m_flusher = std::thread([this] { runFlusher(); });
}

bool TQDatabaseQueue::ensureOpen()
{
    if (m_db.isOpen()) {
        // The set-up of a file that was locked at the start, once the lock may be gone; said once.
        constexpr auto kSetUpPause = std::chrono::seconds(1);
        if (m_setUpPending && m_onOpen && std::chrono::steady_clock::now() - m_lastSetUp >= kSetUpPause) {
            m_lastSetUp = std::chrono::steady_clock::now();
            const bool logs = m_db.logsErrors();
            m_db.setLogsErrors(false);
            m_owner = std::this_thread::get_id();
            m_setUpPending = !m_onOpen(m_db);
            m_owner = std::thread::id();
            m_db.setLogsErrors(logs);
            if (!m_setUpPending)
                qCInfo(cwDb).noquote() << "db:" << m_path << "is set up now that it is free";
        }
        return true;
    }
    // An unopenable file is reported once; later attempts stay quiet until one works.
    m_db.setLogsErrors(!m_openFailedLogged);
    const bool ok = m_db.open(m_path);
    m_db.setLogsErrors(true);
    if (!ok) {
        m_openFailedLogged = true;
        return false;
    }
    m_openFailedLogged = false;
    if (m_onOpen) {
        m_owner = std::this_thread::get_id();
        m_setUpPending = !m_onOpen(m_db);
        m_owner = std::thread::id();
        m_lastSetUp = std::chrono::steady_clock::now();
    }
    return true;
}

bool TQDatabaseQueue::refusedAsReentry() const
{
    if (m_owner.load() != std::this_thread::get_id())
        return false;
    // Waiting here would wait for ourselves.
    qCWarning(cwDb) << "db: a database callback tried to enter the queue again; refused";
    return true;
}

bool TQDatabaseQueue::onQueueThread() const
{
    return m_queueThread.load() == std::this_thread::get_id();
}

void TQDatabaseQueue::noteLocked()
{
    std::lock_guard lock(m_lockReportMutex);
    if (m_lockReported)
        return;
    m_lockReported = true;
    qCWarning(cwDb).noquote() << "db:" << m_path
                              << "is locked by another program; what is to be written waits, in order, until it is "
                                 "free";
}

void TQDatabaseQueue::noteFree()
{
    std::lock_guard lock(m_lockReportMutex);
    if (!m_lockReported)
        return;
    m_lockReported = false;
    qCInfo(cwDb).noquote() << "db:" << m_path << "is free again; what waited is written";
}

bool TQDatabaseQueue::pauseBeforeRetry()
{
    std::unique_lock lock(m_jobsMutex);
    return !m_jobsChanged.wait_for(lock, kRetryPause, [this] { return m_stopJobs; });
}

bool TQDatabaseQueue::run(const std::function<void(TQDatabase &)> &fn, bool batched)
{
    if (refusedAsReentry())
        return false;
    waitForEarlierJobs();
    for (bool waited = false;; waited = true) {
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            if (!ensureOpen()) {
                qCWarning(cwDb).noquote() << "db: database" << m_path << "is not open";
                return false;
            }
            // Every caller but the scan sees the scan's writes as committed.
            const bool wasOpen = m_batchOpen;
            if (!batched)
                commitBatch();
            if (!batched || beginBatch() != Attempt::Locked) {
                m_owner = std::this_thread::get_id();
                fn(m_db);
                m_owner = std::thread::id();
                if (batched) {
                    endBatchedWrite();
                    // The flusher only needs waking when a batch starts or ends; a write into an
                    // open batch just moves its deadline later, which it sees when it next wakes.
                    wake = wasOpen != m_batchOpen;
                } else if (m_db.inTransaction()) {
                    // A callback that left a transaction open must not leak it into the next caller's.
                    qCWarning(cwDb) << "db: a callback left a transaction open; rolled back";
                    m_db.rollback();
                }
                if (waited)
                    noteFree();
                if (wake)
                    m_batchChanged.notify_all();
                return true;
            }
        }
        // The file is locked elsewhere: wait without the connection, so that others may read.
        noteLocked();
        if (!pauseBeforeRetry())
            return giveUp();
    }
}

bool TQDatabaseQueue::giveUp()
{
    std::lock_guard lock(m_jobsMutex);
    ++m_lostWrites;
    return false;
}

bool TQDatabaseQueue::inDatabase(const std::function<void(TQDatabase &)> &fn)
{
    return run(fn, false);
}

bool TQDatabaseQueue::inDatabaseBatched(const std::function<void(TQDatabase &)> &fn)
{
    return run(fn, true);
}

bool TQDatabaseQueue::executeUpdate(const QString &sql, const QVariantList &arguments)
{
    return inTransaction([&](TQDatabase &db) { return db.executeUpdate(sql, arguments); });
}

TQDatabaseQueue::Attempt TQDatabaseQueue::attemptTransaction(const std::function<bool(TQDatabase &)> &fn)
{
    std::lock_guard lock(m_mutex);
    if (!ensureOpen()) {
        qCWarning(cwDb).noquote() << "db: database" << m_path << "is not open";
        return Attempt::Failed;
    }
    commitBatch();
    m_db.clearBusy();
    m_db.setRetriesWhenBusy(true);
    Attempt outcome = Attempt::Failed;
    // Begun at once (immediate): the lock is taken before `fn` runs, so a lock held elsewhere
    // is found before anything is done, and the whole callback can simply run again.
    if (m_db.beginTransaction()) {
        m_owner = std::this_thread::get_id();
        const bool ok = fn(m_db);
        m_owner = std::thread::id();
        if (ok && m_db.commit())
            outcome = Attempt::Done;
        else
            m_db.rollback();
    }
    if (outcome != Attempt::Done && m_db.metBusy())
        outcome = Attempt::Locked;
    m_db.setRetriesWhenBusy(false);
    return outcome;
}

bool TQDatabaseQueue::inTransaction(const std::function<bool(TQDatabase &)> &fn)
{
    if (refusedAsReentry())
        return false;
    waitForEarlierJobs();
    for (bool waited = false;; waited = true) {
        const Attempt outcome = attemptTransaction(fn);
        if (outcome != Attempt::Locked) {
            if (waited)
                noteFree();
            return outcome == Attempt::Done;
        }
        noteLocked();
        if (!pauseBeforeRetry())
            return giveUp();
    }
}

void TQDatabaseQueue::deliver(std::function<void()> fn)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void TQDatabaseQueue::enqueue(std::function<void()> run, const QString &table, bool wholeTable)
{
    {
        std::lock_guard lock(m_jobsMutex);
        if (wholeTable && !table.isEmpty())
            std::erase_if(m_jobs, [&](const Job &j) { return j.table == table; });
        m_jobs.push_back({std::move(run), table, ++m_lastSeq});
        if (!m_jobsThread.joinable())
            m_jobsThread = std::thread([this] { runJobs(); });
    }
    m_jobsChanged.notify_all();
}

void TQDatabaseQueue::inBackground(std::function<bool(TQDatabase &)> fn, const QString &table, bool wholeTable)
{
    enqueue([this, fn = std::move(fn)] { inTransaction(fn); }, table, wholeTable);
}

void TQDatabaseQueue::later(std::function<void()> task)
{
    enqueue(std::move(task), {}, false);
}

bool TQDatabaseQueue::jobsDoneUpTo(quint64 seq) const
{
    // Jobs run in the order of their numbers, so the first one waiting has the lowest.
    return (m_jobs.empty() || m_jobs.front().seq > seq) && (m_runningSeq == 0 || m_runningSeq > seq);
}

void TQDatabaseQueue::waitForEarlierJobs()
{
    if (onQueueThread())
        return; // the queue's own thread runs its jobs in order: the earlier ones are done
    std::unique_lock lock(m_jobsMutex);
    const quint64 seq = m_lastSeq;
    m_jobsChanged.wait(lock, [&] { return jobsDoneUpTo(seq); });
}

void TQDatabaseQueue::waitForBackground()
{
    waitForEarlierJobs();
}

bool TQDatabaseQueue::waitForBackground(std::chrono::milliseconds bound)
{
    if (onQueueThread())
        return true;
    std::unique_lock lock(m_jobsMutex);
    const quint64 seq = m_lastSeq;
    return m_jobsChanged.wait_for(lock, bound, [&] { return jobsDoneUpTo(seq); });
}

bool TQDatabaseQueue::finishPending(std::chrono::milliseconds bound)
{
    bool gaveUp = false;
    {
        std::lock_guard lock(m_jobsMutex);
        gaveUp = m_gaveUpWaiting;
    }
    if (waitForBackground(gaveUp ? std::chrono::milliseconds(0) : bound)) {
        flush();
        checkpoint();
        return true;
    }
    // The connection may be waiting for a lock: the scan's batch is committed only if it is free.
    if (std::unique_lock lock(m_mutex, std::try_to_lock); lock.owns_lock())
        commitBatch();
    qsizetype left = 0;
    {
        std::lock_guard lock(m_jobsMutex);
        if (m_gaveUpWaiting)
            return false;
        m_gaveUpWaiting = true;
        left = qsizetype(m_jobs.size()) + (m_runningSeq != 0 ? 1 : 0);
    }
    qCWarning(cwDb).noquote() << "db:" << left << "changes are not written at the end:" << m_path
                              << "is locked by another program";
    return false;
}

void TQDatabaseQueue::runJobs()
{
    m_queueThread = std::this_thread::get_id();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobsMutex);
            m_jobsChanged.wait(lock, [this] { return m_stopJobs || !m_jobs.empty(); });
            if (m_jobs.empty())
                return; // stopping, and nothing is left to run
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_runningSeq = job.seq;
        }
        job.run();
        {
            std::lock_guard lock(m_jobsMutex);
            m_runningSeq = 0;
        }
        m_jobsChanged.notify_all();
    }
}
