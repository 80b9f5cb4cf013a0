// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// One local audio file for the queue player. It opens the file on a worker thread when the
// player first takes it, and is ready to play once that has worked.
#include <QObject>
#include <QUrl>
#include <memory>

class AVPlayerItem;
using AVPlayerItemPtr = std::shared_ptr<AVPlayerItem>;

class AVPlayerItem : public QObject, public std::enable_shared_from_this<AVPlayerItem>
{
    Q_OBJECT
public:
    enum Status { StatusUnknown = 0, StatusReadyToPlay = 1, StatusFailed = 2 };

    static AVPlayerItemPtr playerItemWithURL(const QUrl &url);
    ~AVPlayerItem() override;

    QUrl url() const { return m_url; }
    Status status() const { return m_status; }
    // Seconds; 0 until the item is ready.
    double duration() const { return m_duration; }

    // Opens the file in the background, once; `statusChanged` tells the outcome.
    void load();

signals:
    void statusChanged(int status);
    // The item has been heard to its end.
    void didPlayToEndTime();

private:
    explicit AVPlayerItem(const QUrl &url);
    friend class AVQueuePlayer;
    void loaded(bool ok, double duration);
    void reachedEnd() { emit didPlayToEndTime(); }

    QUrl m_url;
    Status m_status = StatusUnknown;
    double m_duration = 0;
    bool m_loading = false;
};
