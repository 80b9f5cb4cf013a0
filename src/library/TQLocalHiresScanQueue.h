#pragma once
// The background queue of library syncs: one worker thread, one sync at a time. A newer sync
// supersedes the one running (it stops before its next file and stores nothing more) and any
// that waited; only the newest one runs to its end.
#include <QList>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class TQLocalHiresScanQueue
{
public:
    using Callback = std::function<void()>;

    static TQLocalHiresScanQueue *shared();
    ~TQLocalHiresScanQueue();

    void submit(const QList<QUrl> &folders, const Callback &success, const Callback &finished);
    bool isBusy();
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
    bool superseded(const Job &job) const { return m_generation.load() != job.generation; }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_pending;
    bool m_running = false;
    bool m_stop = false;
    std::atomic<quint64> m_generation{0};
    std::thread m_worker;
};
