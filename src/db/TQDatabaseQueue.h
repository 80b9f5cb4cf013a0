#pragma once
// The serial access queue: one connection, and one callback at a time on it. Callers from any
// thread wait for their own callback; it runs on the caller's thread.
#include "db/TQDatabase.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

class TQDatabaseQueue
{
public:
    // Opens the file (creating it when missing). When it cannot be opened now, every later
    // callback tries again first, so a folder created afterwards still works.
    explicit TQDatabaseQueue(const QString &path, std::function<void(TQDatabase &)> onOpen = {});
    ~TQDatabaseQueue();
    TQDatabaseQueue(const TQDatabaseQueue &) = delete;
    TQDatabaseQueue &operator=(const TQDatabaseQueue &) = delete;

    QString path() const { return m_path; }

    // Runs `fn` with the open database. False (and `fn` not run) when the file cannot be opened
    // or the call comes from inside another callback of this queue.
    bool inDatabase(const std::function<void(TQDatabase &)> &fn);
    // Runs `fn` inside one transaction: committed when it returns true, rolled back otherwise.
    // True only when the transaction was committed.
    bool inTransaction(const std::function<bool(TQDatabase &)> &fn);
    // Like inDatabase, for the many small writes of a background scan: their changes share one
    // open transaction, committed after kBatchLimit writes, kBatchIdle after the last one, or
    // before any other callback runs. Readers on this queue see them at once.
    bool inDatabaseBatched(const std::function<void(TQDatabase &)> &fn);
    // Commits the writes of inDatabaseBatched that are still open.
    void flush();

    // Runs `fn` later on the queue's own writer thread, in the order given; the caller does not
    // wait. A write that rewrites all of `table` (`wholeTable`) drops that table's writes still
    // waiting, which it would overwrite anyway.
    void inBackground(std::function<void(TQDatabase &)> fn, const QString &table = {}, bool wholeTable = false);
    // Returns once every write handed to inBackground before the call has run.
    void waitForBackground();

    // One statement that changes rows, on the queue. False when it failed or the file is not open.
    bool executeUpdate(const QString &sql, const QVariantList &arguments = {});
    // One query on the queue, each row turned into an item by `read`. Empty when it failed.
    template <class Read>
    auto queryRows(const QString &sql, const QVariantList &arguments, Read read)
        -> QList<std::invoke_result_t<Read, const TQResultSet &>>
    {
        QList<std::invoke_result_t<Read, const TQResultSet &>> list;
        inDatabase([&](TQDatabase &db) {
            TQResultSet rows = db.executeQuery(sql, arguments);
            while (rows.next())
                list.append(read(rows));
            if (rows.failed())
                list.clear();
        });
        return list;
    }

    static constexpr int kBatchLimit = 500;
    static constexpr std::chrono::milliseconds kBatchIdle{50};

private:
    bool run(const std::function<void(TQDatabase &)> &fn, bool batched);
    void beginBatch();
    void endBatchedWrite();
    bool ensureOpen();
    void commitBatch();
    void runFlusher();
    void runWriter();

    QString m_path;
    std::function<void(TQDatabase &)> m_onOpen;
    TQDatabase m_db;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    bool m_openFailedLogged = false;

    bool m_batchOpen = false;
    int m_batchCount = 0;
    std::chrono::steady_clock::time_point m_lastBatchWrite;
    bool m_stopFlusher = false;
    std::condition_variable m_batchChanged;
    std::thread m_flusher;

    struct BackgroundWrite
    {
        std::function<void(TQDatabase &)> fn;
        QString table;
    };
    std::mutex m_writesMutex;
    std::condition_variable m_writesChanged;
    std::deque<BackgroundWrite> m_writes;
    bool m_writing = false;
    bool m_stopWriter = false;
    std::thread m_writer;
};
