#include "player/TQLocalFileProbe.h"

#include "platform/TQFilePath.h"
#include "platform/TQQueuedCall.h"
#include "player/TQFFmpeg.h"
#include "player/TQFileReach.h"

#include <QTimer>

#include <memory>
#include <mutex>
#include <thread>

TQLocalFileFacts TQLocalFileProbe::read(const QString &path)
{
    TQLocalFileFacts facts;
    const QByteArray native = TQFilePath::toNative(path);
    if (!TQFilePath::isRegularFile(native))
        return facts;
    facts.readable = true;
    facts.seconds = TQFFmpeg::fethchDuration(native.constData());
    facts.label = TQFFmpeg::readMusicBasicInfo(native.constData());
    return facts;
}

void TQLocalFileProbe::probe(const QString &path, QObject *context, std::function<void(const TQLocalFileFacts &)> done,
                             int timeoutMs)
{
    // The relay lives on the asking thread; the worker reaches it only while it exists.
    struct Shared
    {
        std::mutex mutex;
        QObject *relay = nullptr;
    };
    auto shared = std::make_shared<Shared>();
    auto *relay = new QObject(context);
    shared->relay = relay;
    QObject::connect(relay, &QObject::destroyed, [shared] {
        std::lock_guard lock(shared->mutex);
        shared->relay = nullptr;
    });
    auto answer = std::make_shared<std::function<void(const TQLocalFileFacts &)>>(std::move(done));
    const auto finish = [relay, answer](const TQLocalFileFacts &facts) {
        if (!*answer)
            return;
        const auto fn = std::move(*answer);
        *answer = nullptr;
        relay->deleteLater();
        fn(facts);
    };
    QTimer::singleShot(timeoutMs, relay, [finish] { finish(TQLocalFileFacts{}); });
    // Not joined: a read stuck in the kernel keeps only its own thread. The file is first
    // reached from a child process, so that a disk that does not answer holds that child alone.
    std::thread([path, shared, finish] {
        TQFileReach::waitForAnswer(TQFilePath::toNative(path));
        const TQLocalFileFacts facts = read(path);
        std::lock_guard lock(shared->mutex);
        if (shared->relay)
            TQQueuedCall::post(shared->relay, [finish, facts] { finish(facts); });
    }).detach();
}
