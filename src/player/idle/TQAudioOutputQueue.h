// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An output queue over the queue player: items are queued behind each other, or one alone
// from an offset; when an item marked as the last one has played to its end, "PlayStop" is
// posted for the engine.
#include "player/idle/AVQueuePlayer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <condition_variable>
#include <memory>
#include <mutex>

class TQAudioOutputQueue : public QObject
{
    Q_OBJECT
public:
    explicit TQAudioOutputQueue(QObject *parent = nullptr);
    ~TQAudioOutputQueue() override;

    AVQueuePlayer *audioQueue() const { return m_audioQueue; }

    // Queued after the last item; the first item ever starts playback.
    void playItem(const AVPlayerItemPtr &item, bool isEof);
    // Replaces the queue with this item alone, which starts at `offset` once it is ready.
    void playItem(const AVPlayerItemPtr &item, bool isEof, bool isSeek, float offset);

    // What the queue player reports: its current item (object) changing, or its status.
    void observeValueForKeyPath(const QString &keyPath, QObject *object);
    void playerItemDidReachEnd(AVPlayerItem *item);

    void stop(bool immediately);
    void pause();
    void resume();
    void _start();
    void reset();
    void removeAllItems();

    int currentItemsCount() const;
    AVPlayerItemPtr currentPlayingItem() const;
    double currentTime() const;

    float volume() const { return m_volume; }
    void setVolume(float volume) { m_volume = volume; }
    bool isRunning() const { return m_isRunning; }
    double playedTime() const { return m_playedTime; }
    float seekTime() const { return m_seekTime; }
    void setSeekTime(float seconds) { m_seekTime = seconds; }

    void _mutexInit();
    void _mutexDestory();
    void _mutexWait();
    void _mutexSignal();

private:
    void watchEnd(const AVPlayerItemPtr &item);
    void watchStatus(const AVPlayerItemPtr &item);
    static double toHundredths(double seconds);

    AVQueuePlayer *m_audioQueue = nullptr;
    bool m_isRunning = false;
    float m_seekTime = 0;
    float m_volume = 1.0f;
    double m_playedTime = 0;
    QVariantList m_buffers;
    QVariantList m_reusableBuffers;

    struct Gate
    {
        std::mutex mutex;
        std::condition_variable condition;
        bool signalled = false;
    };
    std::unique_ptr<Gate> m_gate;
};
