#pragma once
// The facts of a local file read on a worker thread, so that a file never holds the thread that
// asks: a FIFO or a device named like music is refused unopened, and a file on a drive that does
// not answer is given up after a time-out.
#include <QObject>
#include <QString>

#include <functional>

struct TQLocalFileFacts
{
    bool readable = false; // a regular file, looked at within the time-out
    qint64 seconds = -1;   // whole seconds, -1 when unknown
    QString label;         // "FLAC|44.1khz/16bit", ... ("" when unknown)
    QByteArray cover;      // the attached picture, when asked for (empty when there is none)
};

class TQLocalFileProbe
{
public:
    static constexpr int kTimeoutMs = 5000;

    // Reads the facts of `path` on a thread of its own; `done` runs once on `context`'s thread
    // (never when `context` is gone first): readable false when the file is not a regular file or
    // gave no answer within `timeoutMs`. `withCover`: the file's picture too.
    static void probe(const QString &path, QObject *context, std::function<void(const TQLocalFileFacts &)> done,
                      int timeoutMs = kTimeoutMs, bool withCover = false);
    // The same facts, read on the calling thread.
    static TQLocalFileFacts read(const QString &path, bool withCover = false);
};
