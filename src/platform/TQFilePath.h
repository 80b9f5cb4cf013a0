#pragma once
// File names as the file system gives them. A name is bytes, not always UTF-8; in a QString the
// bytes of a name that are no UTF-8 are kept one character each (U+EF80 + byte - 0x80, private
// use), so the text goes through the database, urls and back to the very same bytes.
#include <QByteArray>
#include <QString>

namespace TQFilePath {

// The text of a name or path read from the file system.
QString fromNative(const QByteArray &bytes);
// The bytes to hand to the file system for a text made by fromNative (or typed by the user).
QByteArray toNative(const QString &path);

// True when the path names a regular file (links followed): never a FIFO, a device or a socket,
// which can block an open or a read for good.
// `size`, when given, gets its size in bytes.
bool isRegularFile(const QByteArray &native, qint64 *size = nullptr);
inline bool isRegularFile(const QString &path, qint64 *size = nullptr)
{
    return isRegularFile(toNative(path), size);
}

} // namespace TQFilePath
