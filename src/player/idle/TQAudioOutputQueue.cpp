/*
 * Drives an AVQueuePlayer in two ways: one playItem adds to the queue and starts playback the
 * first time, the other empties the queue and plays a single item from an offset. That second
 * start is deferred: the offset waits in m_seekTime until the item reports that it is ready, and
 * observeValueForKeyPath then seeks and plays. Items queued with isEof post PlayStop at their end,
 * which stops both roads of QXAudioEngine. Separate from playback is a gate on which one thread
 * can wait for another's signal.
 */
#include "player/idle/TQAudioOutputQueue.h"

#include "platform/NSNotificationCenter.h"
#include "platform/TQTrace.h"
#include "player/PlayerLog.h"

#include <QDebug>
#include <cmath>

TQAudioOutputQueue::TQAudioOutputQueue(QObject *parent) : QObject(parent), m_audioQueue(new AVQueuePlayer(this))
{
    m_audioQueue->addPeriodicTimeObserverForInterval(1.0, [](double seconds) {
        qCDebug(cwTrace).noquote() << QString::asprintf("自己检测  %f", seconds);
    });
    connect(m_audioQueue, &AVQueuePlayer::currentItemChanged, this,
            [this] { observeValueForKeyPath(QStringLiteral("currentItem"), m_audioQueue); });
    connect(m_audioQueue, &AVQueuePlayer::statusChanged, this,
            [this] { observeValueForKeyPath(QStringLiteral("status"), m_audioQueue); });
}

TQAudioOutputQueue::~TQAudioOutputQueue() = default;

double TQAudioOutputQueue::toHundredths(double seconds)
{
    // Cuts rather than rounds: 12.349 becomes 12.34.
    return std::trunc(seconds * 100.0) / 100.0;
}

void TQAudioOutputQueue::watchEnd(const AVPlayerItemPtr &item)
{
    // The connection goes with the item, so an item that is gone is never observed.
    connect(item.get(), &AVPlayerItem::didPlayToEndTime, this,
            [this, raw = item.get()] { playerItemDidReachEnd(raw); });
}

void TQAudioOutputQueue::watchStatus(const AVPlayerItemPtr &item)
{
    connect(item.get(), &AVPlayerItem::statusChanged, this,
            [this, raw = item.get()] { observeValueForKeyPath(QStringLiteral("status"), raw); });
}

void TQAudioOutputQueue::playItem(const AVPlayerItemPtr &item, bool isEof)
{
    if (!item)
        return;
    const QList<AVPlayerItemPtr> queued = m_audioQueue->items();
    // Null on an empty queue; insertItem appends either way.
    m_audioQueue->insertItem(item, queued.isEmpty() ? nullptr : queued.last());
    if (!m_isRunning) {
        m_isRunning = true;
        m_audioQueue->play();
    }
    if (isEof)
        watchEnd(item);
}

void TQAudioOutputQueue::playItem(const AVPlayerItemPtr &item, bool isEof, bool isSeek, float offset)
{
    if (!item)
        return;
    m_audioQueue->removeAllItems();
    // Watched before it is queued: the queue starts opening it at once.
    m_seekTime = offset;
    // Connected ahead of the queue's own handler, so the offset is set before the queue could
    // start the item by itself.
    watchStatus(item);
    m_audioQueue->insertItem(item, nullptr);
    if (isEof)
        watchEnd(item);
    if (!isSeek)
        qCDebug(cwPlayer).noquote() << QString::asprintf("要seek到  %f", toHundredths(offset));
}

void TQAudioOutputQueue::observeValueForKeyPath(const QString &keyPath, QObject *object)
{
    qCDebug(cwPlayer).noquote() << QStringLiteral("_audioQueue    %1").arg(keyPath);
    const AVPlayerItemPtr current = m_audioQueue->currentItem();
    // Only news from the item at the front can start playback; news from the queue itself is just
    // logged.
    if (current && object == current.get()) {
        if (current->status() == AVPlayerItem::StatusReadyToPlay) {
            // While the item is not yet in the file player, this seek only stores its start
            // position. The callback comes on a later pass of the event loop, so play() finds the
            // position set.
            m_audioQueue->seekToTime(toHundredths(m_seekTime), [this](bool) { m_audioQueue->play(); });
        }
        return;
    }
    if (object == m_audioQueue && keyPath == QLatin1String("status"))
        qCDebug(cwPlayer).noquote() << QString::asprintf("%d", int(m_audioQueue->status()));
}

void TQAudioOutputQueue::playerItemDidReachEnd(AVPlayerItem *)
{
    qCDebug(cwPlayer).noquote() << QStringLiteral("end end end end");
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("PlayStop"));
}

void TQAudioOutputQueue::stop(bool)
{
    // Sets the rate to 0, so an item queued later waits for play(); reset() empties the queue but
    // leaves the rate as it is.
    m_audioQueue->pause();
    m_audioQueue->removeAllItems();
}

void TQAudioOutputQueue::pause()
{
    m_audioQueue->pause();
}

void TQAudioOutputQueue::resume()
{
    m_audioQueue->play();
}

void TQAudioOutputQueue::_start()
{
    m_audioQueue->play();
}

void TQAudioOutputQueue::reset()
{
    m_audioQueue->removeAllItems();
}

void TQAudioOutputQueue::removeAllItems()
{
    m_audioQueue->removeAllItems();
}

int TQAudioOutputQueue::currentItemsCount() const
{
    return int(m_audioQueue->items().size());
}

AVPlayerItemPtr TQAudioOutputQueue::currentPlayingItem() const
{
    return m_audioQueue->currentItem();
}

double TQAudioOutputQueue::currentTime() const
{
    const double seconds = m_audioQueue->currentTime();
    qCDebug(cwTrace).noquote() << QString::asprintf("avqueueplayer 当前播放时间  %f", seconds);
    return seconds;
}

void TQAudioOutputQueue::_mutexInit()
{
    m_gate = std::make_unique<Gate>();
}

void TQAudioOutputQueue::_mutexDestory()
{
    // No thread may still be waiting here, as this destroys its mutex and condition.
    m_gate.reset();
}

void TQAudioOutputQueue::_mutexWait()
{
    // Before _mutexInit there is no gate, and waiting returns at once.
    if (!m_gate)
        return;
    std::unique_lock<std::mutex> lock(m_gate->mutex);
    // A signal given before the wait is not lost, and a spurious wake-up does not end it.
    m_gate->condition.wait(lock, [this] { return m_gate->signalled; });
    // Uses the signal up: it lets one wait through, and two given before a wait count as one.
    m_gate->signalled = false;
}

void TQAudioOutputQueue::_mutexSignal()
{
    if (!m_gate)
        return;
    {
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->signalled = true;
    }
    // Outside the lock, so the woken thread need not block on the mutex.
    m_gate->condition.notify_one();
}
