#include "player/idle/AVQueuePlayer.h"

#include <QThread>
#include <QTimer>

AVQueuePlayer::AVQueuePlayer(QObject *parent) : QObject(parent), m_player(std::make_unique<cwaudio::AudioFilePlayer>())
{
    m_player->setDelegate(this);
    // Ready as soon as the caller has had the chance to watch the status.
    QTimer::singleShot(0, this, [this] {
        m_status = StatusReadyToPlay;
        emit statusChanged(m_status);
    });
}

AVQueuePlayer::~AVQueuePlayer()
{
    m_player->setDelegate(nullptr);
    m_player->stop();
    m_player.reset();
}

void AVQueuePlayer::watchItem(const AVPlayerItemPtr &item)
{
    connect(item.get(), &AVPlayerItem::statusChanged, this, [this, raw = item.get()](int) {
        if (currentItem().get() == raw)
            startCurrentIfReady();
    });
    item->load();
}

void AVQueuePlayer::insertItem(const AVPlayerItemPtr &item, const AVPlayerItemPtr &after)
{
    if (!item || m_items.contains(item))
        return;
    const qsizetype at = after ? m_items.indexOf(after) : -1;
    const bool wasEmpty = m_items.isEmpty();
    if (at < 0)
        m_items.append(item);
    else
        m_items.insert(at + 1, item);
    watchItem(item);
    if (wasEmpty) {
        m_pendingSeek = 0;
        emit currentItemChanged();
        startCurrentIfReady();
    }
}

void AVQueuePlayer::removeAllItems()
{
    stopAudio();
    const bool hadItems = !m_items.isEmpty();
    for (const AVPlayerItemPtr &item : std::as_const(m_items))
        item->disconnect(this);
    m_items.clear();
    m_pendingSeek = 0;
    if (hadItems)
        emit currentItemChanged();
}

void AVQueuePlayer::play()
{
    m_rate = 1;
    if (m_started)
        m_player->resume();
    else
        startCurrentIfReady();
}

void AVQueuePlayer::pause()
{
    m_rate = 0;
    if (m_started)
        m_player->pause();
}

void AVQueuePlayer::startCurrentIfReady()
{
    const AVPlayerItemPtr item = currentItem();
    if (m_started || m_rate == 0 || !item)
        return;
    if (item->status() == AVPlayerItem::StatusFailed) {
        // An item that cannot be opened is passed over, as if it had never been queued.
        item->disconnect(this);
        m_items.removeFirst();
        m_pendingSeek = 0;
        emit currentItemChanged();
        startCurrentIfReady();
        return;
    }
    if (item->status() != AVPlayerItem::StatusReadyToPlay)
        return;
    m_started = true;
    ++m_generation;
    m_player->play(item->url());
    if (m_pendingSeek > 0)
        m_player->seekToTime(m_pendingSeek, true);
}

void AVQueuePlayer::stopAudio()
{
    if (!m_started)
        return;
    m_started = false;
    m_player->stop();
    ++m_generation;
}

double AVQueuePlayer::currentTime() const
{
    if (!m_started)
        return m_pendingSeek;
    return m_player->secondsPlayed();
}

void AVQueuePlayer::seekToTime(double seconds, std::function<void(bool)> completion)
{
    m_lastSeek = seconds;
    if (!currentItem()) {
        if (completion)
            QTimer::singleShot(0, this, [completion] { completion(false); });
        return;
    }
    if (!m_started) {
        m_pendingSeek = seconds;
        if (completion)
            QTimer::singleShot(0, this, [completion] { completion(true); });
        return;
    }
    m_player->seekToTime(seconds, true);
    if (!completion)
        return;
    // Told once the file player's queue has carried the seek out.
    // The file player is ours and joined before we go, so `this` outlives its queue.
    m_player->dispatch([this, completion] {
        QMetaObject::invokeMethod(
            this, [completion] { completion(true); }, Qt::QueuedConnection);
    });
}

QTimer *AVQueuePlayer::addPeriodicTimeObserverForInterval(double seconds, std::function<void(double)> observer)
{
    auto *timer = new QTimer(this);
    timer->setInterval(int(seconds * 1000));
    connect(timer, &QTimer::timeout, this, [this, observer] {
        if (observer)
            observer(currentTime());
    });
    timer->start();
    return timer;
}

QUrl AVQueuePlayer::audioFilePlayerNextURL(cwaudio::AudioFilePlayer *)
{
    // Each item is played on its own; its end is told before the next one starts.
    return QUrl();
}

void AVQueuePlayer::audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *, int state)
{
    if (state != cwaudio::AudioFilePlayer::Stopped)
        return;
    const quint64 generation = m_generation.load();
    QMetaObject::invokeMethod(
        this, [this, generation] { fileEnded(generation); }, Qt::QueuedConnection);
}

void AVQueuePlayer::fileEnded(quint64 generation)
{
    // A stop of our own, or an end of a file played before, is no end of the current item.
    if (generation != m_generation.load() || !m_started)
        return;
    m_started = false;
    const AVPlayerItemPtr ended = currentItem();
    if (!ended)
        return;
    ended->disconnect(this);
    m_items.removeFirst();
    m_pendingSeek = 0;
    ended->reachedEnd();
    emit currentItemChanged();
    startCurrentIfReady();
}
