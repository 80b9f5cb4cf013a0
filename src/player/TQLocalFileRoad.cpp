#include "player/TQLocalFileRoad.h"
#include "platform/TQTrace.h"
#include "platform/audio/AudioDevice.h"
#include "player/PlayerLog.h"
#include <cstdio>

TQLocalFileRoad::TQLocalFileRoad(QObject *parent)
    : TQRoadSignals(parent)
    , m_fileHandler(TQFileWrapper::fileHandleForReading())
{
    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &TQLocalFileRoad::delayPassed);
}

TQLocalFileRoad::~TQLocalFileRoad()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
    m_fileHandler->closeFile();
    // Its thread tells this engine of what it plays: it goes before what that touches.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_ffmpegQueue.reset();
}

bool TQLocalFileRoad::isPlayingOrWaiting() const
{
    const quint64 s = m_status.load();
    return s == TQPlayerStatusPlaying || s == TQPlayerStatusWaiting || s == TQPlayerStatusFlushing;
}

void TQLocalFileRoad::setStatusInternal(quint64 status)
{
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        if (m_status.exchange(status) == status)
            return;
        m_statusReports.add(status);
    }
    m_statusReports.deliver();
}

void TQLocalFileRoad::play()
{
    if (!m_started.load()) {
        // The streamed road starts its own worker here once it is loaded.
        if (m_bDSD.load())
            playDSD();
        return;
    }
    if (m_status.load() == TQPlayerStatusPaused || m_pauseRequired.load()) {
        m_pauseRequired.store(false);
        resume();
        setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::pause()
{
    if (isPlayingOrWaiting() && m_status.load() != TQPlayerStatusFlushing)
        m_pauseRequired.store(true);
}

void TQLocalFileRoad::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cond.notify_all();
}

void TQLocalFileRoad::stop()
{
    // A stop also cancels a file, or a start, still waiting for the previous worker to end.
    m_delayedOpen.store(0);
    m_delayTimer.stop();
    m_startWhenEnded = false;
    requestStop();
}

void TQLocalFileRoad::requestStop()
{
    m_lastPlayTime.store(0);
    m_seekRequired.store(false);
    ++m_run;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequired.store(true);
        if (m_opening)
            m_opening->cancel();
    }
    m_cond.notify_all();
    if (auto q = ffmpegQueue()) {
        q->wakeWaiters();
        // A worker waiting for a buffer the away device will not hand back gets it now.
        if (q->audioQueue() && q->audioQueue()->waitsForDevice())
            q->stop(true);
    }
}

void TQLocalFileRoad::outputAway(bool away)
{
    std::lock_guard<std::mutex> lock(m_awayMutex);
    m_outputAway = away;
    const quint64 s = m_status.load();
    if (away && s == TQPlayerStatusPlaying) {
        m_awayShown = true;
        setStatusInternal(TQPlayerStatusWaiting);
    } else if (!away && m_awayShown) {
        m_awayShown = false;
        if (s == TQPlayerStatusWaiting)
            setStatusInternal(TQPlayerStatusPlaying);
    }
}

void TQLocalFileRoad::setPlayingStatus()
{
    std::lock_guard<std::mutex> lock(m_awayMutex);
    m_awayShown = m_outputAway;
    setStatusInternal(m_outputAway ? TQPlayerStatusWaiting : TQPlayerStatusPlaying);
}

void TQLocalFileRoad::playStop()
{
    // On the local road the worker ends through its stop request and cleans up itself.
    stop();
}

double TQLocalFileRoad::progress() const
{
    if (m_seekRequired.load())
        return m_seekTime.load() * duration();
    if (m_bDSD.load()) {
        const auto q = ffmpegQueue();
        const double played = q ? q->playedTime() : 0;
        qCDebug(cwTrace, "_timingOffset = %f,_ffmpegQueue.playedTime = %f,_lastPlayTime = %f", m_timingOffset.load(),
                played, m_lastPlayTime.load());
        return m_timingOffset.load() + played - m_lastPlayTime.load();
    }
    return 0;
}

void TQLocalFileRoad::seek(double fraction)
{
    // A local file of no known length has nowhere to seek to: its time goes on as it was.
    if (m_bDSD.load() && duration() <= 0)
        return;
    if (m_bDSD.load()) {
        const auto q = ffmpegQueue();
        m_lastPlayTime.store(q ? q->playedTime() : 0);
    }
    m_seekTime.store(fraction);
    m_seekRequired.store(true);
    if (auto q = ffmpegQueue())
        q->wakeWaiters();
}

double TQLocalFileRoad::duration() const
{
    if (m_bDSD.load())
        return double(m_dsdDuration.load());
    return 0;
}

double TQLocalFileRoad::landing(double fraction) const
{
    return fraction * duration();
}

void TQLocalFileRoad::setVolume(float volume)
{
    m_playerVolume.store(volume);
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
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_ffmpegQueue;
}
