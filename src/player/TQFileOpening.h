#pragma once
// A local file opened for decoding on a thread of its own, so that whoever waits for it can give
// up: a file whose header takes FFmpeg minutes to parse then holds only that thread, and one on a
// drive that does not answer only a child process that was asked first (TQFileReach). Given up,
// the open ends by itself (where FFmpeg reads, the reads fail at once) and what it made is freed
// there.
#include "player/TQFFmpeg.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

struct TQOpenedFile
{
    std::unique_ptr<TQFFmpeg> decoder; // null when nothing was opened (in time)
    bool regular = false;              // a regular file: only such a file is opened
    qint64 size = 0;
    bool usable = false; // open and ready to decode
};

class TQFileOpening
{
public:
    // Opens `path` for decoding to `outputRate` on the calling thread; `interrupt` may end it.
    static TQOpenedFile openNow(const QString &path, int outputRate, const cwaudio::OpenInterrupt *interrupt = nullptr);

    // Starts opening `path` on a thread of its own; it is given up once `bound` has passed.
    static std::shared_ptr<TQFileOpening> start(const QString &path, int outputRate, std::chrono::milliseconds bound);

    // Waits until the file is open (or failed to open), the opening is cancelled, or its bound
    // has passed; in the last two cases nothing is returned and the open is left to itself.
    TQOpenedFile take();
    // From any thread: the waiter gives up at once.
    void cancel();

private:
    TQFileOpening() = default;

    std::mutex m_mutex;
    std::condition_variable m_cond;
    cwaudio::OpenInterrupt m_interrupt;
    bool m_done = false;
    bool m_givenUp = false;
    TQOpenedFile m_opened;
};
