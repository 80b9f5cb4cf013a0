#pragma once
// The background queue of library syncs: one worker thread, one sync at a time. A newer sync
// supersedes the one running (it stops before its next file and stores nothing more) and any
// that waited; only the newest one runs to its end. The per-file reports reach the main thread
// in saving order, handed over together every few milliseconds while a sync runs.
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TQLocalHiresScanQueue
{
public:
    using Callback = std::function<void()>;

    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQLocalHiresScanQueue *make();
    static TQLocalHiresScanQueue *shared();
    ~TQLocalHiresScanQueue();

    void submit(const QList<QUrl> &folders, const Callback &success, const Callback &finished);
    bool isBusy();
    // A sync has been taken up by the worker (not merely waiting for it).
    bool isRunning();
    bool waitUntilIdle(int timeoutMs);

private:
    struct Job
    {
        QList<QUrl> folders;
        Callback success;
        Callback finished;
        quint64 generation = 0;
    };

    TQLocalHiresScanQueue() = default;
    void runWorker();
    void runJob(const Job &job);
    // Worker side: queues a report; `last` hands the queue over at once and ends the deliveries.
    void report(const Callback &fn);
    void endReports(const Callback &last);
    // Main thread side.
    void startDeliveries();
    void deliverReports();

    static constexpr int kReportIntervalMs = 8;
    bool superseded(const Job &job) const { return m_generation.load() != job.generation; }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_pending;
    bool m_running = false;
    bool m_stop = false;
    std::atomic<quint64> m_generation{0};
    std::thread m_worker;

    std::mutex m_reportMutex;
    std::vector<Callback> m_reports;
    QPointer<QTimer> m_deliveries; // lives on the main thread
};
