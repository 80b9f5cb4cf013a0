#include "db/TQDatabaseQueue.h"

#include <QDebug>

#include <utility>

TQDatabaseQueue::TQDatabaseQueue(const QString &path, std::function<void(TQDatabase &)> onOpen)
    : m_path(path), m_onOpen(std::move(onOpen))
{
    std::lock_guard lock(m_mutex);
    ensureOpen();
}

TQDatabaseQueue::~TQDatabaseQueue()
{
    // The writes handed over are done before the file closes.
    {
        std::lock_guard lock(m_writesMutex);
        m_stopWriter = true;
    }
    m_writesChanged.notify_all();
    if (m_writer.joinable())
        m_writer.join();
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

void TQDatabaseQueue::beginBatch()
{
    if (m_batchOpen || m_db.inTransaction())
        return;
    // Deferred: the write lock is taken by the first write, as it would be without a batch.
    // If this fails the write commits on its own and reports its own failure.
    m_db.setLogsErrors(false);
    m_batchOpen = m_db.executeStatements(QStringLiteral("begin transaction"));
    m_db.setLogsErrors(true);
}

void TQDatabaseQueue::endBatchedWrite()
{
    if (m_batchOpen && !m_db.inTransaction()) {
        // SQLite rolled the transaction back on a failure: the earlier writes are gone with it.
        qWarning() << "db: a batch of writes was rolled back";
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
    if (m_db.isOpen())
        return true;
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
        m_onOpen(m_db);
        m_owner = std::thread::id();
    }
    return true;
}

bool TQDatabaseQueue::run(const std::function<void(TQDatabase &)> &fn, bool batched)
{
    bool wake = false;
    if (m_owner.load() == std::this_thread::get_id()) {
        // Waiting here would wait for ourselves.
        qWarning() << "db: a database callback tried to enter the queue again; refused";
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        if (!ensureOpen()) {
            qWarning().noquote() << "db: database" << m_path << "is not open";
            return false;
        }
        // Every caller but the scan sees the scan's writes as committed.
        const bool wasOpen = m_batchOpen;
        if (batched)
            beginBatch();
        else
            commitBatch();
        m_owner = std::this_thread::get_id();
        fn(m_db);
        m_owner = std::thread::id();
        if (batched) {
            endBatchedWrite();
            // The flusher only needs waking when a batch starts or ends; a write into an open
            // batch just moves its deadline later, which the flusher sees when it next wakes.
            wake = wasOpen != m_batchOpen;
        } else if (m_db.inTransaction()) {
            // A callback that left a transaction open must not leak it into the next caller's.
            qWarning() << "db: a callback left a transaction open; rolled back";
            m_db.rollback();
        }
    }
    if (wake)
        m_batchChanged.notify_all();
    return true;
}

bool TQDatabaseQueue::inDatabase(const std::function<void(TQDatabase &)> &fn) { return run(fn, false); }

bool TQDatabaseQueue::inDatabaseBatched(const std::function<void(TQDatabase &)> &fn) { return run(fn, true); }

bool TQDatabaseQueue::executeUpdate(const QString &sql, const QVariantList &arguments)
{
    bool result = false;
    inDatabase([&](TQDatabase &db) { result = db.executeUpdate(sql, arguments); });
    return result;
}

bool TQDatabaseQueue::inTransaction(const std::function<bool(TQDatabase &)> &fn)
{
    bool committed = false;
    inDatabase([&](TQDatabase &db) {
        if (!db.beginTransaction())
            return;
        if (fn(db))
            committed = db.commit();
        if (!committed)
            db.rollback();
    });
    return committed;
}

void TQDatabaseQueue::inBackground(std::function<void(TQDatabase &)> fn, const QString &table, bool wholeTable)
{
    {
        std::lock_guard lock(m_writesMutex);
        if (wholeTable && !table.isEmpty())
            std::erase_if(m_writes, [&](const BackgroundWrite &w) { return w.table == table; });
        m_writes.push_back({std::move(fn), table});
        if (!m_writer.joinable())
            m_writer = std::thread([this] { runWriter(); });
    }
    m_writesChanged.notify_all();
}

void TQDatabaseQueue::waitForBackground()
{
    std::unique_lock lock(m_writesMutex);
    if (m_writer.get_id() == std::this_thread::get_id())
        return;   // a write waiting for the writes would wait for itself
    m_writesChanged.wait(lock, [this] { return m_writes.empty() && !m_writing; });
}

void TQDatabaseQueue::runWriter()
{
    for (;;) {
        BackgroundWrite write;
        {
            std::unique_lock lock(m_writesMutex);
            m_writesChanged.wait(lock, [this] { return m_stopWriter || !m_writes.empty(); });
            if (m_writes.empty())
                return;   // stopping, and nothing is left to write
            write = std::move(m_writes.front());
            m_writes.pop_front();
            m_writing = true;
        }
        run(write.fn, false);
        {
            std::lock_guard lock(m_writesMutex);
            m_writing = false;
        }
        m_writesChanged.notify_all();
    }
}
