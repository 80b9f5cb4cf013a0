// The local-file road of QXAudioEngine: decode with the shared file reader, feed the
// output queue from a worker thread.
#include "player/QXAudioEngine.h"
#include <QThread>
#include <QTimer>
#include <cstdio>

void QXAudioEngine::joinFinishedWorker()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!started_.load() && thread_.joinable())
        thread_.join();
}

void QXAudioEngine::openLocalFile(const QString &path)
{
    joinFinishedWorker();
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // An output opened at another device rate is made again; files are always
        // converted to the rate of the output that plays them.
        const double device = fetchSampleRate();
        if (ffmpegQueue_ && !started_.load() && device > 0 && ffmpegQueue_->format().mSampleRate != device)
            ffmpegQueue_.reset();
        if (ffmpegQueue_)
            rate = int(ffmpegQueue_->format().mSampleRate);
        else if (device > 0)
            rate = int(device);
    }
    fileHandler_->prepareForDSDFile(path, rate);
}

void QXAudioEngine::prepareToPlayDSD(const QString &path)
{
    Q_ASSERT(QThread::currentThread() == thread());
    bDSD_.store(true);
    // Each file gets a fresh chance: one failure does not stop later local playback.
    failed_.store(false);
    const qint64 seconds = TQFFmpeg::fethchDuration(path.toUtf8().constData());
    dsdDuration_.store(seconds < 0 ? 0 : quint64(seconds));
    const quint64 generation = ++openGeneration_;
    if (!started_.load()) {
        delayedOpen_.store(0);
        openLocalFile(path);
        return;
    }
    // The previous worker is still ending: open and start a second later. Until then
    // playDSD leaves the worker alone, so the old file is not started again.
    delayedOpen_.store(generation);
    QTimer::singleShot(1000, this, [this, path, generation] {
        if (delayedOpen_.load() != generation)
            return;   // replaced by a later file, or stopped
        delayedOpen_.store(0);
        if (started_.load()) {
            // It was asked to stop and has not ended yet; let it finish first.
            requestStop();
            if (thread_.joinable())
                thread_.join();
        }
        openLocalFile(path);
        playDSD();
    });
}

void QXAudioEngine::playDSD()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (delayedOpen_.load() != 0)
        return;   // the delayed open starts it
    if (!started_.load()) {
        joinFinishedWorker();
        started_.store(true);
        stopRequired_.store(false);
        lastPlayTime_.store(0);
        printf("++++++++++++++++ dsd 开启线程\n");
        thread_ = std::thread([this] { threadMainDSD(); });
        return;
    }
    if (status_.load() == TQPlayerStatusPaused || pauseRequired_.load()) {
        pauseRequired_.store(false);
        _resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

bool QXAudioEngine::createAudioQueue()
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (ffmpegQueue_ && ffmpegQueue_->available())
        return true;
    ffmpegQueue_.reset();
    bufferSize_ = kLocalBufferSize;
    QXAudioStreamDescription format;
    // The rate the current file is converted to, which is the device's at its opening.
    const int fileRate = fileHandler_->outputRate();
    format.mSampleRate = fileRate > 0 ? fileRate : fetchSampleRate();
    if (format.mSampleRate <= 0)
        return false;
    auto q = std::make_shared<QXAudioOutputQueue>(format, bufferSize_);
    q->setVolume(playerVolume_.load());
    if (!q->available())
        return false;
    ffmpegQueue_ = std::move(q);
    return true;
}

bool QXAudioEngine::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(mutex_);
    cond_.wait(lock, [&] { return !pauseRequired_.load() || stopRequired_.load(); });
    pauseRequired_.store(false);
    return true;
}

void QXAudioEngine::threadMainDSD()
{
    if (failed_.load()) {
        cleanupDSD();
        return;
    }
    setStatusInternal(TQPlayerStatusWaiting);
    bool eof = false;
    bool stopped = false;
    bool played = false;
    while (status_.load() != TQPlayerStatusStopped && !failed_.load() && started_.load()) {
        bool readEof = false;
        const QByteArray block = fileHandler_->readDataOfLength(0, &readEof);
        eof = readEof;
        if (!createAudioQueue()) {
            failed_.store(true);
            break;
        }
        const std::shared_ptr<QXAudioOutputQueue> queue = ffmpegQueue();
        if (status_.load() == TQPlayerStatusFlushing) {
            // Sleep while the end plays out, waking for a request.
            queue->waitWhileRunning([&] { return stopRequired_.load() || pauseRequired_.load() || seekRequired_.load(); });
            if (!queue->isRunning())
                break;
        }
        if (stopRequired_.load()) {
            stopRequired_.store(false);
            started_.store(false);
            queue->stop(true);
            stopped = true;
            break;
        }
        if (pauseRequired_.load()) {
            setStatusInternal(TQPlayerStatusPaused);
            queue->pause();
            waitWhilePaused();
            if (stopRequired_.load())
                continue;   // handled at the top of the next pass
        }
        if (!block.isEmpty()) {
            played = true;
            setStatusInternal(TQPlayerStatusPlaying);
            if (!queue->playData(block, eof)) {
                failed_.store(true);
                break;
            }
        } else if (eof && queue->isRunning() && status_.load() != TQPlayerStatusFlushing) {
            printf("要结束了\n");
            queue->stop(false);
            setStatusInternal(TQPlayerStatusFlushing);
        } else if (eof && !queue->isRunning() && status_.load() != TQPlayerStatusFlushing && !seekRequired_.load()) {
            // Nothing (more) will ever play: a file without audio ends here and play moves on.
            if (!played)
                printf("error: no audio in the file\n");
            break;
        }
        if (seekRequired_.load() && duration() != 0) {
            setStatusInternal(TQPlayerStatusWaiting);
            const double d = duration();
            timingOffset_.store(float(d * seekTime_.load()));
            queue->reset();
            queue->pause();
            fileHandler_->seekToFileOffset(float(timingOffset_.load()), float(d));
            seekRequired_.store(false);
            queue->reset();
            queue->resume();
        }
    }
    cleanupDSD(eof && !stopped && !stopRequired_.load());
}

void QXAudioEngine::cleanupDSD()
{
    fileHandler_->seekToFileOffset(0, 0);
    if (auto q = ffmpegQueue())
        q->stop(true);
    seekRequired_.store(false);
    pauseRequired_.store(false);
    stopRequired_.store(false);
    timingOffset_.store(0);
    seekTime_.store(0);
    started_.store(false);
    setStatusInternal(TQPlayerStatusStopped);
}

void QXAudioEngine::cleanupDSD(bool endOfFile)
{
    cleanupDSD();
    if (endOfFile)
        emit playNextRequested();
}
