#include "player/QXStreamedAudioEngine.h"

#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"

QXStreamedAudioEngine::QXStreamedAudioEngine(QObject *parent) : QXAudioEngine(parent)
{
    // Queued also when the change is made on this thread: a change the worker made before it may
    // still be on its way here, and must not be passed.
    connect(&m_road, &TQStreamedRoad::statusChanged, this, [this](quint64 s) {
        if (m_streamed)
            emit statusChanged(s);
    }, Qt::QueuedConnection);
    connect(this, &QXAudioEngine::playNextRequested, this, &QXStreamedAudioEngine::trackEnded);
    connect(&m_road, &TQStreamedRoad::durationChanged, this, &QXStreamedAudioEngine::durationChanged);
    connect(&m_road, &TQStreamedRoad::futureSongWanted, this, &QXStreamedAudioEngine::futureSongWanted);
    connect(&m_road, &TQStreamedRoad::trackEnded, this, &QXStreamedAudioEngine::trackEnded);
    connect(&m_road, &TQStreamedRoad::nextSongChained, this, &QXStreamedAudioEngine::nextSongChained);
    connect(&m_road, &TQStreamedRoad::sliceUnavailable, this, &QXStreamedAudioEngine::sliceUnavailable);

    NSNotificationCenter *center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, QStringLiteral("PlayStop"), [this](const NSNotification &) { playStop(); });
    center->addObserver(this, QStringLiteral("ChangeVolume"), [this](const NSNotification &) { changeVolume(); });
    center->addObserver(this, QStringLiteral("SetPlayerMute"), [this](const NSNotification &) { changeVolume(); });

    TQUserManager *users = TQUserManager::shared();
    const bool muted = users->getMuted();
    float volume = users->getVolumn();
    if (volume > 1.0f) {
        volume = 1.0f;
        users->saveVolumn(1.0f);
    }
    setPlayerVolume(muted ? 0.0f : volume);
}

QXStreamedAudioEngine::~QXStreamedAudioEngine() = default;

quint64 QXStreamedAudioEngine::status() const
{
    return m_streamed ? m_road.status() : QXAudioEngine::status();
}

bool QXStreamedAudioEngine::isPlayingOrWaiting() const
{
    return m_streamed ? m_road.isPlayingOrWaiting() : QXAudioEngine::isPlayingOrWaiting();
}

void QXStreamedAudioEngine::play()
{
    if (m_streamed)
        m_road.play();
    else
        QXAudioEngine::play();
}

void QXStreamedAudioEngine::pause()
{
    if (m_streamed)
        m_road.pause();
    else
        QXAudioEngine::pause();
}

void QXStreamedAudioEngine::_resume()
{
    if (m_streamed)
        m_road.resume();
    else
        QXAudioEngine::_resume();
}

void QXStreamedAudioEngine::stop()
{
    m_road.stop();
    QXAudioEngine::stop();
}

void QXStreamedAudioEngine::playStop()
{
    m_road.playStop();
    QXAudioEngine::playStop();
}

double QXStreamedAudioEngine::progress()
{
    return m_streamed ? m_road.progress() : QXAudioEngine::progress();
}

void QXStreamedAudioEngine::setProgress(double fraction)
{
    if (m_streamed)
        m_road.setProgress(fraction);
    else
        QXAudioEngine::setProgress(fraction);
}

double QXStreamedAudioEngine::duration()
{
    return m_streamed ? m_road.duration() : QXAudioEngine::duration();
}

void QXStreamedAudioEngine::setPlayerVolume(float volume)
{
    m_road.setPlayerVolume(volume);
    QXAudioEngine::setPlayerVolume(volume);
}

float QXStreamedAudioEngine::playerVolume() const
{
    return m_road.playerVolume();
}

void QXStreamedAudioEngine::changeVolume()
{
    TQUserManager *users = TQUserManager::shared();
    setPlayerVolume(users->getMuted() ? 0.0f : users->getVolumn());
}

void QXStreamedAudioEngine::prepareToPlaySong(const SliceInfoModelPtr &song)
{
    if (!m_streamed) {
        // Leaving the local road: its worker ends on its stop request; nothing waits for it here.
        QXAudioEngine::playStop();
        m_streamed = true;
    }
    m_road.prepareToPlaySong(song);
}

void QXStreamedAudioEngine::leaveStreamedRoad()
{
    if (m_streamed) {
        m_road.playStop();
        m_streamed = false;
    }
}

void QXStreamedAudioEngine::prepareToPlayDSD(const QString &path)
{
    leaveStreamedRoad();
    QXAudioEngine::prepareToPlayDSD(path);
}

void QXStreamedAudioEngine::prepareToPlayDSD(const QString &path, qint64 knownSeconds)
{
    leaveStreamedRoad();
    QXAudioEngine::prepareToPlayDSD(path, knownSeconds);
}

void QXStreamedAudioEngine::playDSD()
{
    m_streamed = false;
    QXAudioEngine::playDSD();
}
