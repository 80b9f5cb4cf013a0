#include "player/QXAudioEngine.h"
#include "platform/TQTrace.h"
#include "platform/audio/AudioDevice.h"
#include <cstdio>

QXAudioEngine::QXAudioEngine(QObject *parent)
    : QObject(parent), fileHandler_(TQFileWrapper::fileHandleForReading())
{
}

QXAudioEngine::~QXAudioEngine()
{
    stop();
    if (thread_.joinable())
        thread_.join();
    fileHandler_->closeFile();
    // Its thread tells this engine of what it plays: it goes before what that touches.
    std::lock_guard<std::mutex> lock(queueMutex_);
    ffmpegQueue_.reset();
}

bool QXAudioEngine::isPlayingOrWaiting() const
{
    const quint64 s = status_.load();
    return s == TQPlayerStatusPlaying || s == TQPlayerStatusWaiting || s == TQPlayerStatusFlushing;
}

void QXAudioEngine::setStatusInternal(quint64 status)
{
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (status_.exchange(status) == status)
            return;
        statusReports_.add(status);
    }
    statusReports_.deliver();
}

void QXAudioEngine::play()
{
    if (!started_.load()) {
        // The streamed road starts its own worker here once it is loaded.
        if (bDSD_.load())
            playDSD();
        return;
    }
    if (status_.load() == TQPlayerStatusPaused || pauseRequired_.load()) {
        pauseRequired_.store(false);
        _resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void QXAudioEngine::pause()
{
    if (isPlayingOrWaiting() && status_.load() != TQPlayerStatusFlushing)
        pauseRequired_.store(true);
}

void QXAudioEngine::_resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    cond_.notify_all();
}

void QXAudioEngine::stop()
{
    // A stop also cancels a file, or a start, still waiting for the previous worker to end.
    delayedOpen_.store(0);
    startWhenEnded_ = false;
    requestStop();
}

void QXAudioEngine::requestStop()
{
    lastPlayTime_.store(0);
    seekRequired_.store(false);
    ++run_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequired_.store(true);
        if (opening_)
            opening_->cancel();
    }
    cond_.notify_all();
    if (auto q = ffmpegQueue())
        q->wakeWaiters();
}

void QXAudioEngine::playStop()
{
    // On the local road the worker ends through its stop request and cleans up itself.
    stop();
}

double QXAudioEngine::progress()
{
    if (seekRequired_.load())
        return seekTime_.load() * duration();
    if (bDSD_.load()) {
        const auto q = ffmpegQueue();
        const double played = q ? q->playedTime() : 0;
        qCDebug(cwTrace, "_timingOffset = %f,_ffmpegQueue.playedTime = %f,_lastPlayTime = %f", timingOffset_.load(),
                played, lastPlayTime_.load());
        return timingOffset_.load() + played - lastPlayTime_.load();
    }
    return 0;
}

void QXAudioEngine::setProgress(double fraction)
{
    if (bDSD_.load()) {
        const auto q = ffmpegQueue();
        lastPlayTime_.store(q ? q->playedTime() : 0);
    }
    seekTime_.store(fraction);
    seekRequired_.store(true);
    if (auto q = ffmpegQueue())
        q->wakeWaiters();
}

double QXAudioEngine::duration()
{
    if (bDSD_.load())
        return double(dsdDuration_.load());
    return 0;
}

void QXAudioEngine::setPlayerVolume(float volume)
{
    playerVolume_.store(volume);
    if (auto q = ffmpegQueue())
        q->setVolume(volume);
}

double QXAudioEngine::fetchSampleRate()
{
    const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
    if (rate < 0) {
        printf("Error in AudioObjectGetPropertyData: %d\n", -1);
        return -1.0;
    }
    return rate;
}

std::shared_ptr<QXAudioOutputQueue> QXAudioEngine::ffmpegQueue() const
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    return ffmpegQueue_;
}
