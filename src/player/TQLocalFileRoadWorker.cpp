// The local-file road of TQLocalFileRoad: decode with the shared file reader, feed the
// output queue from a worker thread.
#include "player/TQLocalFileRoad.h"
#include "platform/TQFilePath.h"
#include "platform/TQQueuedCall.h"
#include "platform/audio/AudioDevice.h"
#include "player/PlayerLog.h"
#include <QThread>
#include <QMetaMethod>
#include <QTimer>
#include <chrono>
#include <cstdio>

void TQLocalFileRoad::joinFinishedWorker()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (workerEnded_.load() && thread_.joinable())
        thread_.join();
}

void TQLocalFileRoad::openLocalFile(const QString &path, bool onWorker)
{
    joinFinishedWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerOpens_ = onWorker ? path : QString();
    }
    if (!onWorker)
        openLocalFileNow(path, false);
}

void TQLocalFileRoad::openLocalFileNow(const QString &path, bool onWorker)
{
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // An output opened at another device rate is made again; files are always
        // converted to the rate of the output that plays them. No worker plays it now: this
        // runs before one starts, or first thing in a new one.
        const double device = fetchSampleRate();
        if (ffmpegQueue_ && device > 0 && ffmpegQueue_->format().mSampleRate != device)
            ffmpegQueue_.reset();
        if (ffmpegQueue_)
            rate = int(ffmpegQueue_->format().mSampleRate);
        else if (device > 0)
            rate = int(device);
        else // no device now: the output waits for one
            rate = cwaudio::AudioDevice::rateWithoutDevice();
    }
    if (onWorker)
        fileHandler_->useOpenedFile(openBounded(path, rate));
    else
        fileHandler_->prepareForDSDFile(path, rate);
}

TQOpenedFile TQLocalFileRoad::openBounded(const QString &path, int rate)
{
    std::shared_ptr<TQFileOpening> opening;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopRequired_.load())
            return {};
        opening = TQFileOpening::start(path, rate, std::chrono::milliseconds(kOpenBoundMs));
        opening_ = opening;
    }
    TQOpenedFile opened = opening->take();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        opening_.reset();
    }
    if (!opened.decoder)
        qCWarning(cwPlayer, "error: the file did not open within %d ms, or was given up", kOpenBoundMs);
    return opened;
}

void TQLocalFileRoad::prepare(const TQRoadTrack &track)
{
    if (track.seconds >= 0)
        prepareToPlayDSD(track.path, track.seconds);
    else
        prepareToPlayDSD(track.path);
}

void TQLocalFileRoad::prepareToPlayDSD(const QString &path)
{
    prepareFile(path, TQFFmpeg::fethchDuration(TQFilePath::toNative(path).constData()), false);
}

void TQLocalFileRoad::prepareToPlayDSD(const QString &path, qint64 knownSeconds)
{
    prepareFile(path, knownSeconds, true);
}

void TQLocalFileRoad::prepareFile(const QString &path, qint64 seconds, bool openOnWorker)
{
    Q_ASSERT(QThread::currentThread() == thread());
    bDSD_.store(true);
    // Each file gets a fresh chance: one failure does not stop later local playback.
    failed_.store(false);
    dsdDuration_.store(seconds < 0 ? 0 : quint64(seconds));
    startWhenEnded_ = false;   // this file takes the place of a start still waiting
    const quint64 generation = ++openGeneration_;
    delayTimer_.stop();
    if (!started_.load() && workerEnded_.load()) {
        delayedOpen_.store(0);
        openLocalFile(path, openOnWorker);
        return;
    }
    // The previous worker is still ending: open and start a second later, or once it has ended
    // if that takes longer; nothing here waits for it. Until then playDSD leaves the worker
    // alone, so the old file is not started again. A worker that has cleaned up and is in its
    // last steps is waited for only until those are done.
    delayedOpen_.store(generation);
    delayed_ = DelayedOpen{path, openOnWorker, !started_.load()};
    if (delayed_.due)
        return;
    // For the latest file only: a later one starts the second again, a stop ends it.
    delayTimer_.start(kDelayedOpenMs);
}

void TQLocalFileRoad::delayPassed()
{
    if (delayedOpen_.load() == 0)
        return;   // stopped
    delayed_.due = true;
    if (started_.load() || !workerEnded_.load()) {
        // It was asked to stop and has not ended yet (it may be stuck in a read); it is
        // asked again, and the file is opened as it ends.
        if (started_.load())
            requestStop();
        return;
    }
    openDelayedFile();
}

void TQLocalFileRoad::openDelayedFile()
{
    delayedOpen_.store(0);
    openLocalFile(delayed_.path, delayed_.onWorker);
    playDSD();
}

void TQLocalFileRoad::workerEnded()
{
    Q_ASSERT(QThread::currentThread() == thread());
    joinFinishedWorker();
    if (!workerEnded_.load())
        return;   // a later worker has started since
    if (delayedOpen_.load() != 0) {
        if (delayed_.due)
            openDelayedFile();
        return;
    }
    if (startWhenEnded_) {
        startWhenEnded_ = false;
        if (!started_.load())
            startWorker();
    }
}

void TQLocalFileRoad::playDSD()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (delayedOpen_.load() != 0)
        return;   // the delayed open starts it
    if (!started_.load()) {
        if (!workerEnded_.load()) {
            startWhenEnded_ = true;   // the last one is in its last steps
            return;
        }
        joinFinishedWorker();
        startWorker();
        return;
    }
    if (status_.load() == TQPlayerStatusPaused || pauseRequired_.load()) {
        pauseRequired_.store(false);
        resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::startWorker()
{
    startWhenEnded_ = false;
    started_.store(true);
    stopRequired_.store(false);
    lastPlayTime_.store(0);
    qCDebug(cwPlayer, "++++++++++++++++ dsd 开启线程");
    workerRun_ = ++run_;
    workerEnded_.store(false);
    thread_ = std::thread([this] {
        threadMainDSD();
        // The last step: from here on nothing of the engine is touched.
        workerEnded_.store(true);
        TQQueuedCall::post(this, [this] { workerEnded(); });
    });
}

bool TQLocalFileRoad::createAudioQueue()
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
    q->audioQueue()->setDeviceCallback([this](bool away) { outputAway(away); });
    // A chained file is current from its first frame heard, not from the worker's next look.
    QXAudioOutputQueue *const output = q.get();
    q->setPlayedCallback([this, output](double played) {
        if (played < nextChainStart_.load())
            return;
        takeChainedFilesHeard(played, false);
        output->watchPlayed(nextChainStart_.load());
    });
    ffmpegQueue_ = std::move(q);
    return true;
}

bool TQLocalFileRoad::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(mutex_);
    cond_.wait(lock, [&] { return !pauseRequired_.load() || stopRequired_.load(); });
    pauseRequired_.store(false);
    return true;
}

void TQLocalFileRoad::threadMainDSD()
{
    QString opens;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        opens.swap(workerOpens_);
    }
    if (!opens.isEmpty())
        openLocalFileNow(opens, true);
    if (failed_.load()) {
        cleanupDSD();
        return;
    }
    setStatusInternal(TQPlayerStatusWaiting);
    bool eof = false;
    bool stopped = false;
    bool played = false;
    bool askedNext = false;   // the look-ahead was asked at this file's decoded end
    quint64 decoding = 0;     // the token of the file being decoded (0: the first)
    while (status_.load() != TQPlayerStatusStopped && !failed_.load() && started_.load()) {
        bool readEof = false;
        const QByteArray block = readLocalBlock(&readEof);
        eof = readEof;
        if (!createAudioQueue()) {
            failed_.store(true);
            break;
        }
        const std::shared_ptr<QXAudioOutputQueue> queue = ffmpegQueue();
        if (status_.load() == TQPlayerStatusFlushing) {
            // Sleep while the end plays out, waking for a request (and now and then while a
            // chained file has still to be reached).
            queue->waitWhileRunning([&] { return stopRequired_.load() || pauseRequired_.load() || seekRequired_.load(); },
                                    hasChainedFile() ? std::chrono::milliseconds(100) : std::chrono::milliseconds(0));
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
            setPlayingStatus();
            if (!queue->playData(block, eof)) {
                failed_.store(true);
                break;
            }
        } else if (eof && played && status_.load() != TQPlayerStatusFlushing && !queue->started()
                   && queue->freeBufferCount() < QXAudioOutputQueue::kBufferCount) {
            // The end came after the file's last audio: what is enqueued starts as it would
            // have with that audio (a short file may not fill every buffer).
            if (!queue->resume()) {
                failed_.store(true);
                break;
            }
        }
        takeChainedFileWhenHeard(*queue, false);
        if (eof && !askedNext && played && !seekRequired_.load() && !stopRequired_.load()) {
            askedNext = true;
            if (const quint64 token = chainNextLocalFile(*queue, decoding)) {
                decoding = token;
                askedNext = false;
                eof = false;
                continue;
            }
        }
        if (block.isEmpty() && eof && queue->isRunning() && status_.load() != TQPlayerStatusFlushing) {
            qCDebug(cwPlayer, "要结束了");
            queue->stop(false);
            setStatusInternal(TQPlayerStatusFlushing);
        } else if (block.isEmpty() && eof && !queue->isRunning() && status_.load() != TQPlayerStatusFlushing
                   && !seekRequired_.load()) {
            // Nothing (more) will ever play: a file without audio ends here and play moves on.
            if (!played)
                qCWarning(cwPlayer, "error: no audio in the file");
            break;
        }
        if (seekRequired_.load() && duration() != 0) {
            // A seek before the device reached a chained file lands in that file.
            takeChainedFileWhenHeard(*queue, true);
            askedNext = false;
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
    // The chained file the device never reached still counts as the one that ended.
    if (auto q = ffmpegQueue())
        takeChainedFileWhenHeard(*q, eof && !stopped && !stopRequired_.load());
    cleanupDSD(eof && !stopped && !stopRequired_.load());
}

QByteArray TQLocalFileRoad::readLocalBlock(bool *eof)
{
    // A few packets are a few ms of some formats (DSD, MP3); five such buffers would leave
    // the device less than it asks for.
    const int rate = fileHandler_->outputRate();
    const qsizetype want = qsizetype(rate > 0 ? rate : 44100) * 4 * kBufferLeadMs / 1000;
    QByteArray block = fileHandler_->readDataOfLength(0, eof);
    while (!*eof && block.size() < want && !stopRequired_.load() && !seekRequired_.load()) {
        const QByteArray more = fileHandler_->readDataOfLength(0, eof);
        if (more.isEmpty() && !*eof)
            break;
        block += more;
    }
    return block;
}

quint64 TQLocalFileRoad::chainNextLocalFile(QXAudioOutputQueue &queue, quint64 after)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TQLocalFileRoad::nextWanted)))
        return 0;
    quint64 token;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        token = ++nextToken_;
        nextAnswered_ = false;
        nextPath_.clear();
    }
    emit nextWanted(token, after);
    QString path;
    {
        // What is enqueued keeps the device busy meanwhile; a controller that does not
        // answer in time lets this file end as if there were none.
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.wait_for(lock, std::chrono::milliseconds(kNextFileWaitMs),
                       [&] { return nextAnswered_ || stopRequired_.load() || seekRequired_.load(); });
        if (!nextAnswered_ || stopRequired_.load() || seekRequired_.load()) {
            ++nextToken_;   // a late answer is dropped
            return 0;
        }
        path = nextPath_;
    }
    // Every file is converted to the output's rate; once the device's rate changed, the
    // current file drains and the next one opens a new output at the new rate.
    const int rate = int(queue.format().mSampleRate);
    const double device = fetchSampleRate();
    if (path.isEmpty() || rate <= 0 || (device > 0 && int(device) != rate))
        return 0;
    TQOpenedFile opened = openBounded(path, rate);
    // The length as the file's duration gives it, read by the open itself.
    const qint64 seconds = opened.usable ? qint64(opened.decoder->containerDuration()) : 0;
    if (!fileHandler_->chainOpenedFile(std::move(opened)))
        return 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        chained_.push_back({token, queue.queuedEndTime(), seconds < 0 ? 0 : quint64(seconds)});
        noteChainStartLocked();
    }
    queue.watchPlayed(nextChainStart_.load());
    return token;
}

void TQLocalFileRoad::putNext(const TQRoadTrack &next, quint64 token)
{
    // Only a file follows a file in the same output; anything else ends this one.
    const QString &path = next.path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (token != nextToken_ || nextAnswered_)
            return;
        nextAnswered_ = true;
        nextPath_ = path;
    }
    cond_.notify_all();
}

void TQLocalFileRoad::takeChainedFileWhenHeard(QXAudioOutputQueue &queue, bool now)
{
    takeChainedFilesHeard(now ? 0 : queue.playedTime(), now);
    queue.watchPlayed(nextChainStart_.load());
}

void TQLocalFileRoad::takeChainedFilesHeard(double played, bool now)
{
    for (;;) {
        quint64 token;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (chained_.empty() || (!now && played < chained_.front().start))
                return;
            const Chained c = chained_.front();
            chained_.pop_front();
            noteChainStartLocked();
            token = c.token;
            chainsTaken_.fetch_add(1);
            // Taken at once for a seek (which sets the position itself) or at the end.
            if (!now) {
                lastPlayTime_.store(c.start);
                timingOffset_.store(0);
            }
            dsdDuration_.store(c.duration);
        }
        emit nextHeard(token);
    }
}

void TQLocalFileRoad::noteChainStartLocked()
{
    nextChainStart_.store(chained_.empty() ? std::numeric_limits<double>::infinity() : chained_.front().start);
}

bool TQLocalFileRoad::hasChainedFile()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !chained_.empty();
}

void TQLocalFileRoad::cleanupDSD()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        chained_.clear();
        noteChainStartLocked();
        ++nextToken_;
    }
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

void TQLocalFileRoad::cleanupDSD(bool endOfFile)
{
    cleanupDSD();
    if (!endOfFile)
        return;
    // Reported from the main thread, and only if nothing was stopped or started since.
    const quint64 run = workerRun_;
    TQQueuedCall::post(this, [this, run] {
        if (run == run_.load())
            emit trackEnded();
    });
}
