#include "player/TQFileOpening.h"

#include "platform/TQFilePath.h"
#include "player/TQFileReach.h"

#include <thread>

TQOpenedFile TQFileOpening::openNow(const QString &path, int outputRate, const cwaudio::OpenInterrupt *interrupt)
{
    // Only a regular file is opened: a FIFO or a device would block the open or never end.
    TQOpenedFile opened;
    const QByteArray native = TQFilePath::toNative(path);
    opened.regular = TQFilePath::isRegularFile(native, &opened.size);
    opened.decoder = std::make_unique<TQFFmpeg>();
    opened.usable = opened.regular && opened.decoder->initWithDSDFileName(native.constData(), outputRate, interrupt);
    return opened;
}

std::shared_ptr<TQFileOpening> TQFileOpening::start(const QString &path, int outputRate,
                                                    std::chrono::milliseconds bound)
{
    std::shared_ptr<TQFileOpening> job(new TQFileOpening);
    job->m_interrupt.deadline = std::chrono::steady_clock::now() + bound;
    // Not joined: it holds the job, and nothing of the caller's. The file is first reached from a
    // child process, so that a disk that does not answer holds that child alone.
    std::thread([job, path, outputRate] {
        TQFileReach::waitForAnswer(TQFilePath::toNative(path));
        TQOpenedFile opened = openNow(path, outputRate, &job->m_interrupt);
        std::unique_lock<std::mutex> lock(job->m_mutex);
        if (job->m_givenUp) {
            lock.unlock();
            return; // `opened` goes here, on this thread
        }
        job->m_opened = std::move(opened);
        job->m_done = true;
        lock.unlock();
        job->m_cond.notify_all();
    }).detach();
    return job;
}

TQOpenedFile TQFileOpening::take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait_until(lock, m_interrupt.deadline, [this] { return m_done || m_interrupt.cancelled.load(); });
    if (!m_done) {
        m_givenUp = true;
        m_interrupt.cancelled.store(true);
        return {};
    }
    return std::move(m_opened);
}

void TQFileOpening::cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_interrupt.cancelled.store(true);
    }
    m_cond.notify_all();
}
