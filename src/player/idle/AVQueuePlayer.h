// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A queue player over our audio file player: it plays its items one after another, reports
// the item now playing and the position, seeks within it and tells each item when it has
// played to its end. Main thread only; the audio itself runs on the file player's thread.
#include "platform/audio/AudioFilePlayer.h"
#include "player/idle/AVPlayerItem.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

class AVQueuePlayer : public QObject, private cwaudio::AudioFilePlayerDelegate
{
    Q_OBJECT
public:
    enum Status { StatusUnknown = 0, StatusReadyToPlay = 1, StatusFailed = 2 };

    explicit AVQueuePlayer(QObject *parent = nullptr);
    ~AVQueuePlayer() override;

    Status status() const { return m_status; }
    QList<AVPlayerItemPtr> items() const { return m_items; }
    AVPlayerItemPtr currentItem() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

    // After `after` (null or not queued: at the end).
    void insertItem(const AVPlayerItemPtr &item, const AVPlayerItemPtr &after);
    void removeAllItems();

    void play();
    void pause();
    // 1 while asked to play, 0 while paused.
    float rate() const { return m_rate; }

    // Seconds into the current item.
    double currentTime() const;
    // `completion` runs on the main thread once the player has moved (true) or could not.
    void seekToTime(double seconds, std::function<void(bool finished)> completion);
    double lastSeekTime() const { return m_lastSeek; }

    // Calls `observer` with the position every `seconds` on the main thread; delete the
    // returned timer to stop it.
    QTimer *addPeriodicTimeObserverForInterval(double seconds, std::function<void(double)> observer);

signals:
    void currentItemChanged();
    void statusChanged(int status);

private:
    QUrl audioFilePlayerNextURL(cwaudio::AudioFilePlayer *player) override;
    void audioFilePlayerStateChanged(cwaudio::AudioFilePlayer *player, int state) override;

    void startCurrentIfReady();
    void stopAudio();
    void fileEnded(quint64 generation);
    void watchItem(const AVPlayerItemPtr &item);

    Status m_status = StatusUnknown;
    QList<AVPlayerItemPtr> m_items;
    float m_rate = 0;
    bool m_started = false;   // the current item is in the file player
    double m_pendingSeek = 0; // where the current item starts once it is started
    double m_lastSeek = 0;
    std::atomic<quint64> m_generation{0};
    std::unique_ptr<cwaudio::AudioFilePlayer> m_player;
};
