#include "player/TQLocalFileRoad.h"
#include "platform/TQTrace.h"
#include "platform/audio/AudioDevice.h"
#include "player/PlayerLog.h"
#include <cstdio>

TQLocalFileRoad::TQLocalFileRoad(QObject *parent)
    : TQRoadSignals(parent), fileHandler_(TQFileWrapper::fileHandleForReading())
{
    delayTimer_.setSingleShot(true);
    connect(&delayTimer_, &QTimer::timeout, this, &TQLocalFileRoad::delayPassed);
}

TQLocalFileRoad::~TQLocalFileRoad()
{
    stop();
    if (thread_.joinable())
        thread_.join();
    fileHandler_->closeFile();
    // Its thread tells this engine of what it plays: it goes before what that touches.
    std::lock_guard<std::mutex> lock(queueMutex_);
    ffmpegQueue_.reset();
}

bool TQLocalFileRoad::isPlayingOrWaiting() const
{
    const quint64 s = status_.load();
    return s == TQPlayerStatusPlaying || s == TQPlayerStatusWaiting || s == TQPlayerStatusFlushing;
}

void TQLocalFileRoad::setStatusInternal(quint64 status)
{
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        if (status_.exchange(status) == status)
            return;
        statusReports_.add(status);
    }
    statusReports_.deliver();
}

void TQLocalFileRoad::play()
{
    if (!started_.load()) {
        // The streamed road starts its own worker here once it is loaded.
        if (bDSD_.load())
            playDSD();
        return;
    }
    if (status_.load() == TQPlayerStatusPaused || pauseRequired_.load()) {
        pauseRequired_.store(false);
        resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::pause()
{
    if (isPlayingOrWaiting() && status_.load() != TQPlayerStatusFlushing)
        pauseRequired_.store(true);
}

void TQLocalFileRoad::resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    cond_.notify_all();
}

void TQLocalFileRoad::stop()
{
    // A stop also cancels a file, or a start, still waiting for the previous worker to end.
    delayedOpen_.store(0);
    delayTimer_.stop();
    startWhenEnded_ = false;
    requestStop();
}

void TQLocalFileRoad::requestStop()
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
    if (auto q = ffmpegQueue()) {
        q->wakeWaiters();
        // A worker waiting for a buffer the away device will not hand back gets it now.
        if (q->audioQueue() && q->audioQueue()->waitsForDevice())
            q->stop(true);
    }
}

void TQLocalFileRoad::outputAway(bool away)
{
    std::lock_guard<std::mutex> lock(awayMutex_);
    outputAway_ = away;
    const quint64 s = status_.load();
    if (away && s == TQPlayerStatusPlaying) {
        awayShown_ = true;
        setStatusInternal(TQPlayerStatusWaiting);
    } else if (!away && awayShown_) {
        awayShown_ = false;
        if (s == TQPlayerStatusWaiting)
            setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::setPlayingStatus()
{
    std::lock_guard<std::mutex> lock(awayMutex_);
    awayShown_ = outputAway_;
    setStatusInternal(outputAway_ ? TQPlayerStatusWaiting : TQPlayerStatusPlaying);
}

void TQLocalFileRoad::playStop()
{
    // On the local road the worker ends through its stop request and cleans up itself.
    stop();
}

double TQLocalFileRoad::progress() const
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

void TQLocalFileRoad::seek(double fraction)
{
    // A local file of no known length has nowhere to seek to: its time goes on as it was.
    if (bDSD_.load() && duration() <= 0)
        return;
    if (bDSD_.load()) {
        const auto q = ffmpegQueue();
        lastPlayTime_.store(q ? q->playedTime() : 0);
    }
    seekTime_.store(fraction);
    seekRequired_.store(true);
    if (auto q = ffmpegQueue())
        q->wakeWaiters();
}

double TQLocalFileRoad::duration() const
{
    if (bDSD_.load())
        return double(dsdDuration_.load());
    return 0;
}

double TQLocalFileRoad::landing(double fraction) const
{
    return fraction * duration();
}

void TQLocalFileRoad::setVolume(float volume)
{
    playerVolume_.store(volume);
    if (auto q = ffmpegQueue())
        q->setVolume(volume);
}

double TQLocalFileRoad::fetchSampleRate()
{
    const double rate = cwaudio::AudioDevice::defaultNominalSampleRate();
    if (rate < 0) {
        qCWarning(cwPlayer, "Error in AudioObjectGetPropertyData: %d", -1);
        return -1.0;
    }
    return rate;
}

std::shared_ptr<QXAudioOutputQueue> TQLocalFileRoad::ffmpegQueue() const
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    return ffmpegQueue_;
}
