/*
 * Checks on a worker thread whether an audio file decodes and brings the answer back to the main
 * thread. The worker carries a copy of the path and a weak pointer, so an item dropped meanwhile
 * simply gets no answer. The status moves once, from unknown to ready or failed.
 */
#include "player/idle/AVPlayerItem.h"
#include "platform/TQWorkPool.h"

#include "platform/audio/AudioDecoder.h"

#include <QCoreApplication>
#include <QThreadPool>

AVPlayerItemPtr AVPlayerItem::playerItemWithURL(const QUrl &url)
{
    // Owned by a shared_ptr from the start, which weak_from_this() in load() relies on.
    return AVPlayerItemPtr(new AVPlayerItem(url));
}

AVPlayerItem::AVPlayerItem(const QUrl &url) : m_url(url)
{
}

AVPlayerItem::~AVPlayerItem() = default;

void AVPlayerItem::load()
{
    if (m_loading || m_status != StatusUnknown)
        return;
    m_loading = true;
    const QString path = m_url.isLocalFile() ? m_url.toLocalFile() : m_url.toString();
    std::weak_ptr<AVPlayerItem> weak = weak_from_this();
    QObject *mainContext = QCoreApplication::instance();
    TQWorkPool::shared()->start([weak, path, mainContext] {
        cwaudio::AudioDecoder decoder;
        // A file counts as playable once a first stretch of it decodes; the container
        // probe alone takes some non-audio files for audio.
        bool ok = !path.isEmpty() && decoder.open(path, 48000);
        if (ok) {
            QByteArray pcm;
            decoder.read(16, pcm);
            ok = !pcm.isEmpty();
        }
        const double duration = ok ? decoder.durationSeconds() : 0;
        decoder.close();
        QMetaObject::invokeMethod(
            mainContext,
            [weak, ok, duration] {
                // Locked only here, so the worker never holds what might be the last reference.
                if (auto item = weak.lock())
                    item->loaded(ok, duration);
            },
            Qt::QueuedConnection);
    });
}

void AVPlayerItem::loaded(bool ok, double duration)
{
    m_loading = false;
    m_duration = duration;
    m_status = ok ? StatusReadyToPlay : StatusFailed;
    // Sent last, because AVQueuePlayer reads status() in its handler.
    emit statusChanged(m_status);
}
