#pragma once
// Cover bytes decoded once per size and kept while they are shown: a grid repaints often and
// an album's tracks share one copy of their cover.
#include <QByteArray>
#include <QPixmap>
#include <QSize>

namespace TQLocalCoverCache {

// The cover scaled to fill `size`; a null pixmap when there are no bytes or they do not decode.
QPixmap pixmap(const QByteArray &bytes, const QSize &size);
// A track's cover: its own bytes when the record carries them, else the cover stored for its url,
// read off the main thread (null until TQLocalCoverLoader reports it, with `reading` set).
QPixmap pixmap(const QByteArray &bytes, const QString &url, const QSize &size, bool *reading = nullptr);

} // namespace TQLocalCoverCache
