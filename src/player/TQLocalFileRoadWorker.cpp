// The local-file road of TQLocalFileRoad: decode with the shared file reader, feed the
// output queue from a worker thread.
#include "platform/TQFilePath.h"
#include "platform/TQQueuedCall.h"
#include "platform/audio/AudioDevice.h"
#include "player/PlayerLog.h"
#include "player/TQLocalFileRoad.h"
#include <QMetaMethod>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>

void TQLocalFileRoad::joinFinishedWorker()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_workerEnded.load() && m_thread.joinable())
        m_thread.join();
}

void TQLocalFileRoad::openLocalFile(const QString &path, bool onWorker)
{
    joinFinishedWorker();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workerOpens = onWorker ? path : QString();
    }
    if (!onWorker)
        openLocalFileNow(path, false);
}

void TQLocalFileRoad::openLocalFileNow(const QString &path, bool onWorker)
{
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // An output opened at another device rate is made again; files are always
        // converted to the rate of the output that plays them. No worker plays it now: this
        // runs before one starts, or first thing in a new one.
        const double device = fetchSampleRate();
        if (m_ffmpegQueue && device > 0 && m_ffmpegQueue->format().mSampleRate != device)
            m_ffmpegQueue.reset();
        if (m_ffmpegQueue)
            rate = int(m_ffmpegQueue->format().mSampleRate);
        else if (device > 0)
            rate = int(device);
        else // no device now: the output waits for one
            rate = cwaudio::AudioDevice::rateWithoutDevice();
    }
    if (onWorker)
        m_fileHandler->useOpenedFile(openBounded(path, rate));
    else
        m_fileHandler->prepareForDSDFile(path, rate);
}

TQOpenedFile TQLocalFileRoad::openBounded(const QString &path, int rate)
{
    std::shared_ptr<TQFileOpening> opening;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopRequired.load())
            return {};
        opening = TQFileOpening::start(path, rate, std::chrono::milliseconds(kOpenBoundMs));
        m_opening = opening;
    }
    TQOpenedFile opened = opening->take();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opening.reset();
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
    m_bDSD.store(true);
    // Each file gets a fresh chance: one failure does not stop later local playback.
    m_failed.store(false);
    m_dsdDuration.store(seconds < 0 ? 0 : quint64(seconds));
    m_startWhenEnded = false; // this file takes the place of a start still waiting
    const quint64 generation = ++m_openGeneration;
    m_delayTimer.stop();
    if (!m_started.load() && m_workerEnded.load()) {
        m_delayedOpen.store(0);
        openLocalFile(path, openOnWorker);
        return;
    }
    // The previous worker is still ending: open and start a second later, or once it has ended
    // if that takes longer; nothing here waits for it. Until then playDSD leaves the worker
    // alone, so the old file is not started again. A worker that has cleaned up and is in its
    // last steps is waited for only until those are done.
    m_delayedOpen.store(generation);
    m_delayed = DelayedOpen{path, openOnWorker, !m_started.load()};
    if (m_delayed.due)
        return;
    // For the latest file only: a later one starts the second again, a stop ends it.
    m_delayTimer.start(kDelayedOpenMs);
}

void TQLocalFileRoad::delayPassed()
{
    if (m_delayedOpen.load() == 0)
        return; // stopped
    m_delayed.due = true;
    if (m_started.load() || !m_workerEnded.load()) {
        // It was asked to stop and has not ended yet (it may be stuck in a read); it is
        // asked again, and the file is opened as it ends.
        if (m_started.load())
            requestStop();
        return;
    }
    openDelayedFile();
}

void TQLocalFileRoad::openDelayedFile()
{
    m_delayedOpen.store(0);
    openLocalFile(m_delayed.path, m_delayed.onWorker);
    playDSD();
}

void TQLocalFileRoad::workerEnded()
{
    Q_ASSERT(QThread::currentThread() == thread());
    joinFinishedWorker();
    if (!m_workerEnded.load())
        return; // a later worker has started since
    if (m_delayedOpen.load() != 0) {
        if (m_delayed.due)
            openDelayedFile();
        return;
    }
    if (m_startWhenEnded) {
        m_startWhenEnded = false;
        if (!m_started.load())
            startWorker();
    }
}

void TQLocalFileRoad::playDSD()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_delayedOpen.load() != 0)
        return; // the delayed open starts it
    if (!m_started.load()) {
        if (!m_workerEnded.load()) {
            m_startWhenEnded = true; // the last one is in its last steps
            return;
        }
        joinFinishedWorker();
        startWorker();
        return;
    }
    if (m_status.load() == TQPlayerStatusPaused || m_pauseRequired.load()) {
        m_pauseRequired.store(false);
        resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::startWorker()
{
    m_startWhenEnded = false;
    m_started.store(true);
    m_stopRequired.store(false);
    m_lastPlayTime.store(0);
    qCDebug(cwPlayer, "++++++++++++++++ dsd 开启线程");
    m_workerRun = ++m_run;
    m_workerEnded.store(false);
    m_thread = std::thread([this] {
        threadMainDSD();
        // The last step: from here on nothing of the engine is touched.
        m_workerEnded.store(true);
        TQQueuedCall::post(this, [this] { workerEnded(); });
    });
}

bool TQLocalFileRoad::createAudioQueue()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_ffmpegQueue && m_ffmpegQueue->available())
        return true;
    m_ffmpegQueue.reset();
    m_bufferSize = kLocalBufferSize;
    QXAudioStreamDescription format;
    // The rate the current file is converted to, which is the device's at its opening.
    const int fileRate = m_fileHandler->outputRate();
    format.mSampleRate = fileRate > 0 ? fileRate : fetchSampleRate();
    if (format.mSampleRate <= 0)
        return false;
    auto q = std::make_shared<QXAudioOutputQueue>(format, m_bufferSize);
    q->setVolume(m_playerVolume.load());
    if (!q->available())
        return false;
    q->audioQueue()->setDeviceCallback([this](bool away) { outputAway(away); });
    // A chained file is current from its first frame heard, not from the worker's next look.
    QXAudioOutputQueue *const output = q.get();
    q->setPlayedCallback([this, output](double played) {
        if (played < m_nextChainStart.load())
            return;
        takeChainedFilesHeard(played, false);
        output->watchPlayed(m_nextChainStart.load());
    });
    m_ffmpegQueue = std::move(q);
    return true;
}

bool TQLocalFileRoad::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait(lock, [&] { return !m_pauseRequired.load() || m_stopRequired.load(); });
    m_pauseRequired.store(false);
    return true;
}

void TQLocalFileRoad::threadMainDSD()
{
    QString opens;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        opens.swap(m_workerOpens);
    }
    if (!opens.isEmpty())
        openLocalFileNow(opens, true);
    if (m_failed.load()) {
        cleanupDSD();
        return;
    }
    setStatusInternal(TQPlayerStatusWaiting);
    bool eof = false;
    bool stopped = false;
    bool played = false;
    bool askedNext = false; // the look-ahead was asked at this file's decoded end
    quint64 decoding = 0;   // the token of the file being decoded (0: the first)
    while (m_status.load() != TQPlayerStatusStopped && !m_failed.load() && m_started.load()) {
        bool readEof = false;
        const QByteArray block = readLocalBlock(&readEof);
        eof = readEof;
        if (!createAudioQueue()) {
            m_failed.store(true);
            break;
        }
        const std::shared_ptr<QXAudioOutputQueue> queue = ffmpegQueue();
        if (m_status.load() == TQPlayerStatusFlushing) {
            // Sleep while the end plays out, waking for a request (and now and then while a
            // chained file has still to be reached).
            queue->waitWhileRunning(
                [&] { return m_stopRequired.load() || m_pauseRequired.load() || m_seekRequired.load(); },
                hasChainedFile() ? std::chrono::milliseconds(100) : std::chrono::milliseconds(0));
            if (!queue->isRunning())
                break;
        }
        if (m_stopRequired.load()) {
            m_stopRequired.store(false);
            m_started.store(false);
            queue->stop(true);
            stopped = true;
            break;
        }
        if (m_pauseRequired.load()) {
            setStatusInternal(TQPlayerStatusPaused);
            queue->pause();
            waitWhilePaused();
            if (m_stopRequired.load())
                continue; // handled at the top of the next pass
        }
        if (!block.isEmpty()) {
            played = true;
            setPlayingStatus();
            if (!queue->playData(block, eof)) {
                m_failed.store(true);
                break;
            }
        } else if (eof && played && m_status.load() != TQPlayerStatusFlushing && !queue->started()
                   && queue->freeBufferCount() < QXAudioOutputQueue::kBufferCount) {
            // The end came after the file's last audio: what is enqueued starts as it would
            // have with that audio (a short file may not fill every buffer).
            if (!queue->resume()) {
                m_failed.store(true);
                break;
            }
        }
        takeChainedFileWhenHeard(*queue, false);
        if (eof && !askedNext && played && !m_seekRequired.load() && !m_stopRequired.load()) {
            askedNext = true;
            if (const quint64 token = chainNextLocalFile(*queue, decoding)) {
                decoding = token;
                askedNext = false;
                eof = false;
                continue;
            }
        }
        if (block.isEmpty() && eof && queue->isRunning() && m_status.load() != TQPlayerStatusFlushing) {
            qCDebug(cwPlayer, "要结束了");
            queue->stop(false);
            setStatusInternal(TQPlayerStatusFlushing);
        } else if (block.isEmpty() && eof && !queue->isRunning() && m_status.load() != TQPlayerStatusFlushing
                   && !m_seekRequired.load()) {
            // Nothing (more) will ever play: a file without audio ends here and play moves on.
            if (!played)
                qCWarning(cwPlayer, "error: no audio in the file");
            break;
        }
        if (m_seekRequired.load() && duration() != 0) {
            // A seek before the device reached a chained file lands in that file.
            takeChainedFileWhenHeard(*queue, true);
            askedNext = false;
            setStatusInternal(TQPlayerStatusWaiting);
            const double d = duration();
            m_timingOffset.store(float(d * m_seekTime.load()));
            queue->reset();
            queue->pause();
            m_fileHandler->seekToFileOffset(float(m_timingOffset.load()), float(d));
            m_seekRequired.store(false);
            queue->reset();
            queue->resume();
        }
    }
    // The chained file the device never reached still counts as the one that ended.
    if (auto q = ffmpegQueue())
        takeChainedFileWhenHeard(*q, eof && !stopped && !m_stopRequired.load());
    cleanupDSD(eof && !stopped && !m_stopRequired.load());
}

QByteArray TQLocalFileRoad::readLocalBlock(bool *eof)
{
    // A few packets are a few ms of some formats (DSD, MP3); five such buffers would leave
    // the device less than it asks for.
    const int rate = m_fileHandler->outputRate();
    const qsizetype want = qsizetype(rate > 0 ? rate : 44100) * 4 * kBufferLeadMs / 1000;
    QByteArray block = m_fileHandler->readDataOfLength(0, eof);
    while (!*eof && block.size() < want && !m_stopRequired.load() && !m_seekRequired.load()) {
        const QByteArray more = m_fileHandler->readDataOfLength(0, eof);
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
        std::lock_guard<std::mutex> lock(m_mutex);
        token = ++m_nextToken;
        m_nextAnswered = false;
        m_nextPath.clear();
    }
    emit nextWanted(token, after);
    QString path;
    {
        // What is enqueued keeps the device busy meanwhile; a controller that does not
        // answer in time lets this file end as if there were none.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::milliseconds(kNextFileWaitMs),
                        [&] { return m_nextAnswered || m_stopRequired.load() || m_seekRequired.load(); });
        if (!m_nextAnswered || m_stopRequired.load() || m_seekRequired.load()) {
            ++m_nextToken; // a late answer is dropped
            return 0;
        }
        path = m_nextPath;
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
    if (!m_fileHandler->chainOpenedFile(std::move(opened)))
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_chained.push_back({token, queue.queuedEndTime(), seconds < 0 ? 0 : quint64(seconds)});
        noteChainStartLocked();
    }
    queue.watchPlayed(m_nextChainStart.load());
    return token;
}

void TQLocalFileRoad::putNext(const TQRoadTrack &next, quint64 token)
{
    // Only a file follows a file in the same output; anything else ends this one.
    const QString &path = next.path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (token != m_nextToken || m_nextAnswered)
            return;
        m_nextAnswered = true;
        m_nextPath = path;
    }
    m_cond.notify_all();
}

void TQLocalFileRoad::takeChainedFileWhenHeard(QXAudioOutputQueue &queue, bool now)
{
    takeChainedFilesHeard(now ? 0 : queue.playedTime(), now);
    queue.watchPlayed(m_nextChainStart.load());
}

void TQLocalFileRoad::takeChainedFilesHeard(double played, bool now)
{
    for (;;) {
        quint64 token;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_chained.empty() || (!now && played < m_chained.front().start))
                return;
            const Chained c = m_chained.front();
            m_chained.pop_front();
            noteChainStartLocked();
            token = c.token;
            m_chainsTaken.fetch_add(1);
            // Taken at once for a seek (which sets the position itself) or at the end.
            if (!now) {
                m_lastPlayTime.store(c.start);
                m_timingOffset.store(0);
            }
            m_dsdDuration.store(c.duration);
        }
        emit nextHeard(token);
    }
}

void TQLocalFileRoad::noteChainStartLocked()
{
    m_nextChainStart.store(m_chained.empty() ? std::numeric_limits<double>::infinity() : m_chained.front().start);
}

bool TQLocalFileRoad::hasChainedFile()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_chained.empty();
}

void TQLocalFileRoad::cleanupDSD()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_chained.clear();
        noteChainStartLocked();
        ++m_nextToken;
    }
    m_fileHandler->seekToFileOffset(0, 0);
    if (auto q = ffmpegQueue())
        q->stop(true);
    m_seekRequired.store(false);
    m_pauseRequired.store(false);
    m_stopRequired.store(false);
    m_timingOffset.store(0);
    m_seekTime.store(0);
    m_started.store(false);
    setStatusInternal(TQPlayerStatusStopped);
}

void TQLocalFileRoad::cleanupDSD(bool endOfFile)
{
    cleanupDSD();
    if (!endOfFile)
        return;
    // Reported from the main thread, and only if nothing was stopped or started since.
    const quint64 run = m_workerRun;
    TQQueuedCall::post(this, [this, run] {
        if (run == m_run.load())
            emit trackEnded();
    });
}
