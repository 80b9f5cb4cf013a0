#include "player/engine/QXAudioEngine.h"

#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"

#include <QMetaMethod>

QXAudioEngine::QXAudioEngine(QObject *parent)
    : TQRoadSignals(parent)
    , m_streamed(new TQStreamedRoad(this))
    , m_local(new TQLocalFileRoad(this))
    , m_road(m_local)
{
    relay(m_streamed);
    relay(m_local);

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

QXAudioEngine::~QXAudioEngine() = default;

void QXAudioEngine::relay(TQPlaybackRoad *road)
{
    TQRoadSignals *from = road->events();
    // Each is told on, on this thread, only while its road is current. The status is queued also
    // when the change is made on this thread: a change a worker made before it may still be on
    // its way here, and must not be passed.
    connect(
        from, &TQRoadSignals::statusChanged, this,
        [this, road](quint64 s) {
            if (m_road == road)
                emit statusChanged(s);
        },
        Qt::QueuedConnection);
    // The rest comes at once when told on this thread: a road tells a track's end only after
    // checking here that nothing was stopped or started since.
    connect(from, &TQRoadSignals::durationChanged, this, [this, road](qint64 seconds) {
        if (m_road == road)
            emit durationChanged(seconds);
    });
    connect(from, &TQRoadSignals::nextWanted, this, [this, road](quint64 token, quint64 after) {
        if (m_road != road)
            return;
        // Nobody to choose the next track: the road need not wait for an answer.
        if (!isSignalConnected(QMetaMethod::fromSignal(&TQRoadSignals::nextWanted))) {
            road->putNext(TQRoadTrack(), token);
            return;
        }
        emit nextWanted(token, after);
    });
    // Every chain heard is told, of either road: the chains taken are counted over both.
    connect(from, &TQRoadSignals::nextHeard, this, &TQRoadSignals::nextHeard);
    connect(from, &TQRoadSignals::trackEnded, this, [this, road] {
        if (m_road == road)
            emit trackEnded();
    });
    connect(from, &TQRoadSignals::trackUnplayable, this, [this, road](const QString &why) {
        if (m_road == road)
            emit trackUnplayable(why);
    });
    connect(from, &TQRoadSignals::nextGivenUp, this, [this, road](quint64 token, const QString &why) {
        if (m_road == road)
            emit nextGivenUp(token, why);
    });
}

void QXAudioEngine::take(TQPlaybackRoad *road)
{
    if (m_road == road)
        return;
    // The road left ends on its stop request; nothing waits for it here.
    m_road->playStop();
    m_road = road;
}

void QXAudioEngine::stop()
{
    m_streamed->stop();
    m_local->stop();
}

void QXAudioEngine::playStop()
{
    m_streamed->playStop();
    m_local->playStop();
}

void QXAudioEngine::setPlayerVolume(float volume)
{
    m_volume = volume;
    m_streamed->setVolume(volume);
    m_local->setVolume(volume);
}

void QXAudioEngine::changeVolume()
{
    TQUserManager *users = TQUserManager::shared();
    setPlayerVolume(users->getMuted() ? 0.0f : users->getVolumn());
}

void QXAudioEngine::prepareToPlaySong(const SliceInfoModelPtr &song)
{
    take(m_streamed);
    TQRoadTrack track;
    track.slices = song;
    m_streamed->prepare(track);
}

void QXAudioEngine::prepareToPlayDSD(const QString &path)
{
    take(m_local);
    m_local->prepareToPlayDSD(path);
}

void QXAudioEngine::prepareToPlayDSD(const QString &path, qint64 knownSeconds)
{
    take(m_local);
    m_local->prepareToPlayDSD(path, knownSeconds);
}

void QXAudioEngine::playDSD()
{
    take(m_local);
    m_local->playDSD();
}
