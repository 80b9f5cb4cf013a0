#pragma once
// The serial access queue: one connection, and one callback at a time on it.
//
// Work handed over with inBackground, later or answer runs on the queue's own thread, in the
// order given; its caller does not wait (the main thread hands over all its work this way). A
// synchronous call runs on its caller's thread once the work handed over before it is done, so
// a read sees every write that was asked for before it.
//
// A write that finds the file locked by another program is not dropped: it waits, on the thread
// it runs on, and is tried again until the lock is gone; what was handed over after it waits
// behind it, in order.
#include "db/TQDatabase.h"

#include <QList>
#include <QObject>
#include <QPointer>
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
    // callback tries again first, so a folder created afterwards still works. `onOpen` sets up
    // the connection; when it returns false (another program holds the file locked) it is run
    // again, at most once a second, before later callbacks until it returns true.
    explicit TQDatabaseQueue(const QString &path, std::function<bool(TQDatabase &)> onOpen = {});
    // Runs what was handed over first. A write that still finds the file locked is tried once
    // more and then given up, with one log line for all that were lost.
    ~TQDatabaseQueue();
    TQDatabaseQueue(const TQDatabaseQueue &) = delete;
    TQDatabaseQueue &operator=(const TQDatabaseQueue &) = delete;

    QString path() const { return m_path; }

    // Runs `fn` with the open database. False (and `fn` not run) when the file cannot be opened
    // or the call comes from inside another callback of this queue. For reads: a write in it
    // that finds the file locked fails.
    bool inDatabase(const std::function<void(TQDatabase &)> &fn);
    // Runs `fn` inside one transaction, begun before it runs: committed when it returns true,
    // rolled back otherwise. While another program holds the file locked, this waits and tries
    // again; `fn` then runs once the lock is gone. True only when the transaction was committed.
    bool inTransaction(const std::function<bool(TQDatabase &)> &fn);
    // Like inDatabase, for the many small writes of a background scan: their changes share one
    // open transaction, committed after kBatchLimit writes, kBatchIdle after the last one, or
    // before any other callback runs. Readers on this queue see them at once. A batch is begun
    // only once the file is free of other programs' locks, so no write of it is lost to one.
    bool inDatabaseBatched(const std::function<void(TQDatabase &)> &fn);
    // Commits the writes of inDatabaseBatched that are still open.
    void flush();
    // Copies the write-ahead log into the file and empties it.
    void checkpoint();

    // A write run later on the queue's thread, in one transaction as inTransaction runs it. A
    // write that rewrites all of `table` (`wholeTable`) drops that table's writes still
    // waiting, which it would overwrite anyway.
    void inBackground(std::function<bool(TQDatabase &)> fn, const QString &table = {}, bool wholeTable = false);
    // Runs `task` (table operations, which run there as they would anywhere) later on the
    // queue's thread, in the same order.
    void later(std::function<void()> task);
    // Runs `read` later on the queue's thread, in the same order, and hands its result to `done`
    // on the application's thread, unless `context` is gone by then.
    template <class Read, class Done> void answer(QObject *context, Read read, Done done)
    {
        using Result = std::decay_t<std::invoke_result_t<Read &>>;
        QPointer<QObject> guard(context);
        later([read = std::move(read), done = std::move(done), guard]() mutable {
            Result result = std::invoke(read);
            deliver([done, guard, result = std::move(result)]() mutable {
                if (guard)
                    std::invoke(done, std::move(result));
            });
        });
    }

    // Returns once everything handed over before the call has run.
    void waitForBackground();
    // The same, waiting no longer than `bound`; false when something is still waiting then.
    bool waitForBackground(std::chrono::milliseconds bound);
    // For the end of the process: waits up to `bound` for what was handed over, commits the
    // scan's open batch and copies the log into the file, leaving it empty. What is still waiting
    // then (the file locked by another program) is reported in one log line, and later calls do
    // not wait again. False when something is left.
    bool finishPending(std::chrono::milliseconds bound = kExitBound);

    // One statement that changes rows, in a transaction of its own (see inTransaction). False
    // when it failed or the file is not open.
    bool executeUpdate(const QString &sql, const QVariantList &arguments = {});
    // How a read went: read (its rows, maybe none), not read because another program holds the
    // file locked (it may be tried again later), or failed otherwise.
    enum class ReadOutcome { Read, Locked, Failed };
    // One query on the queue, each row turned into an item by `read`. Empty when it failed;
    // `outcome`, when given, tells how it went (and a lock it met is not logged).
    template <class Read>
    auto queryRows(const QString &sql, const QVariantList &arguments, Read read, ReadOutcome *outcome = nullptr)
        -> QList<std::invoke_result_t<Read, const TQResultSet &>>
    {
        QList<std::invoke_result_t<Read, const TQResultSet &>> list;
        ReadOutcome how = ReadOutcome::Failed;
        inDatabase([&](TQDatabase &db) {
            db.clearBusy();
            db.setRetriesWhenBusy(outcome != nullptr);
            TQResultSet rows = db.executeQuery(sql, arguments);
            while (rows.next())
                list.append(read(rows));
            if (rows.failed()) {
                list.clear();
                how = db.metBusy() ? ReadOutcome::Locked : ReadOutcome::Failed;
            } else {
                how = ReadOutcome::Read;
            }
            db.setRetriesWhenBusy(false);
        });
        if (outcome)
            *outcome = how;
        return list;
    }

    static constexpr int kBatchLimit = 500;
    static constexpr std::chrono::milliseconds kBatchIdle{50};
    // The pause between two tries of a write that found the file locked (each try itself waits
    // for the lock a little while first).
    static constexpr std::chrono::milliseconds kRetryPause{100};
    // How long the end of the process waits for what is still to be written.
    static constexpr std::chrono::milliseconds kExitBound{500};

private:
    enum class Attempt { Done, Failed, Locked };

    struct Job
    {
        std::function<void()> run;
        QString table;
        quint64 seq = 0;
    };

    bool refusedAsReentry() const;
    bool onQueueThread() const;
    void enqueue(std::function<void()> run, const QString &table, bool wholeTable);
    // Returns once the jobs handed over before the call have run (at once on the queue's thread).
    void waitForEarlierJobs();
    bool jobsDoneUpTo(quint64 seq) const;
    bool run(const std::function<void(TQDatabase &)> &fn, bool batched);
    Attempt attemptTransaction(const std::function<bool(TQDatabase &)> &fn);
    // False when the queue is stopping: the write is given up.
    bool pauseBeforeRetry();
    // Counts a write lost that way; false.
    bool giveUp();
    void noteLocked();
    void noteFree();
    static void deliver(std::function<void()> fn);

    Attempt beginBatch();
    void endBatchedWrite();
    bool ensureOpen();
    void commitBatch();
    void runFlusher();
    void runJobs();

    QString m_path;
    std::function<bool(TQDatabase &)> m_onOpen;
    TQDatabase m_db;
    bool m_setUpPending = false; // m_onOpen found the file locked: tried again later
    std::chrono::steady_clock::time_point m_lastSetUp;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    bool m_openFailedLogged = false;

    bool m_batchOpen = false;
    int m_batchCount = 0;
    std::chrono::steady_clock::time_point m_lastBatchWrite;
    bool m_stopFlusher = false;
    std::condition_variable m_batchChanged;
    std::thread m_flusher;

    std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<Job> m_jobs;
    quint64 m_lastSeq = 0;
    quint64 m_runningSeq = 0; // 0: none running
    bool m_stopJobs = false;
    bool m_gaveUpWaiting = false; // finishPending waited its bound once: it does not wait again
    int m_lostWrites = 0;
    std::atomic<std::thread::id> m_queueThread{};
    std::thread m_jobsThread;

    std::mutex m_lockReportMutex;
    bool m_lockReported = false;
};
