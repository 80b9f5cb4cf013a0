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

std::shared_ptr<TQFileOpening> TQFileOpening::start(const QString &path, int outputRate, std::chrono::milliseconds bound)
{
    std::shared_ptr<TQFileOpening> job(new TQFileOpening);
    job->interrupt_.deadline = std::chrono::steady_clock::now() + bound;
    // Not joined: it holds the job, and nothing of the caller's. The file is first reached from a
    // child process, so that a disk that does not answer holds that child alone.
    std::thread([job, path, outputRate] {
        TQFileReach::waitForAnswer(TQFilePath::toNative(path));
        TQOpenedFile opened = openNow(path, outputRate, &job->interrupt_);
        std::unique_lock<std::mutex> lock(job->mutex_);
        if (job->givenUp_) {
            lock.unlock();
            return;   // `opened` goes here, on this thread
        }
        job->opened_ = std::move(opened);
        job->done_ = true;
        lock.unlock();
        job->cond_.notify_all();
    }).detach();
    return job;
}

TQOpenedFile TQFileOpening::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    cond_.wait_until(lock, interrupt_.deadline, [this] { return done_ || interrupt_.cancelled.load(); });
    if (!done_) {
        givenUp_ = true;
        interrupt_.cancelled.store(true);
        return {};
    }
    return std::move(opened_);
}

void TQFileOpening::cancel()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interrupt_.cancelled.store(true);
    }
    cond_.notify_all();
}
