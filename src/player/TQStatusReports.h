#pragma once
#include <QtGlobal>
#include <deque>
#include <functional>
#include <mutex>

// Reports a player's status changes, made on several threads, in the order they were made.
// Reporting a change outside the lock that orders the changes lets two threads' reports pass
// each other (observers then see an older status last); holding that lock while observers run
// deadlocks an observer that waits for the other thread. Here a change made while another
// thread is still reporting is handed to that thread, which reports it next: nobody waits.
class TQStatusReports
{
public:
    explicit TQStatusReports(std::function<void(quint64)> report) : m_report(std::move(report)) {}

    // In the same critical section as the change itself, so the order is the changes' order.
    void add(quint64 status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(status);
    }

    // With no lock of the caller held: reports every change added so far, oldest first, unless
    // another thread is reporting (it then reports these too before it returns).
    void deliver()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_busy)
            return;
        m_busy = true;
        while (!m_pending.empty()) {
            const quint64 s = m_pending.front();
            m_pending.pop_front();
            lock.unlock();
            m_report(s);
            lock.lock();
        }
        m_busy = false;
    }

private:
    std::function<void(quint64)> m_report;
    std::mutex m_mutex;
    std::deque<quint64> m_pending;
    bool m_busy = false;
};
