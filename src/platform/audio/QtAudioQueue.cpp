#include "platform/audio/QtAudioQueue.h"
#include "platform/TQQueuedCall.h"
#include "platform/audio/AudioOutputModule.h"
#include <QIODevice>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cwaudio {

namespace {
// The thread that feeds the device runs ahead of busy work where the system lets it (real-time
// round robin, else a lower nice value); where it does not, the device buffer has to cover.
void raiseFeedingThread()
{
    sched_param p{};
    p.sched_priority = sched_get_priority_min(SCHED_RR);
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &p) == 0)
        return;
    (void)setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), -10);
}
} // namespace

QtAudioQueue::QtAudioQueue(const PcmFormat &format) : AudioQueue(format)
{
    const AudioOutputEntry *module = audioOutputModule();
    if (!module || format.sampleRate <= 0)
        return;
    output_.reset(module->open(format.sampleRate, format.channels));
    if (!output_)
        return;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("audio output"));
    thread_->start();
    context_ = new QObject;
    context_->moveToThread(thread_);
    TQQueuedCall::block(context_, [this] {
        raiseFeedingThread();
        sink_.reset(output_->makeSink(kDeviceBufferMs, double(volume())));
        // The device is fed here, at its start and then on this clock, and its clock (and with
        // it the end of a stop after playing out) read as often: a sink that pulls for itself
        // starts one of its periods late and pulls in bursts, at times a few hundred ms apart.
        clock_ = new QTimer(context_);
        clock_->setTimerType(Qt::PreciseTimer);
        clock_->setInterval(kClockMs);
        QObject::connect(clock_, &QTimer::timeout, context_, [this] {
            feed();
            updateHeard();
        });
    });
    valid_ = sink_ != nullptr;
}

QtAudioQueue::~QtAudioQueue()
{
    if (!thread_)
        return;
    TQQueuedCall::block(context_, [this] {
        if (sink_)
            sink_->stop();
        sink_.reset();
        delete context_;
        context_ = nullptr;
    });
    thread_->quit();
    thread_->wait();
    delete thread_;
}

qint64 QtAudioQueue::pull(char *data, qint64 maxlen)
{
    const int bpf = format().bytesPerFrame();
    maxlen -= maxlen % bpf;
    qint64 off = 0;
    if (leadIn_ > 0) {
        off = std::min<qint64>(leadIn_ * bpf, maxlen);
        std::memset(data, 0, size_t(off));
        leadIn_ -= off / bpf;
    }
    renderBase_ = streamFrames_ + off / bpf;
    const qint64 n = off < maxlen ? render(data + off, maxlen - off) : 0;
    std::memset(data + off + n, 0, size_t(maxlen - off - n));
    streamFrames_ += maxlen / bpf;
    return maxlen;
}

void QtAudioQueue::feed()
{
    if (!push_)
        return;
    const int bpf = format().bytesPerFrame();
    qint64 room = sink_->bytesFree();
    room -= room % bpf;
    // What the device took only in part last time goes first.
    if (carry_.isEmpty() && room > 0) {
        carry_.resize(room);
        carry_.resize(pull(carry_.data(), room));
    }
    while (!carry_.isEmpty()) {
        const qint64 n = push_->write(carry_.constData(), carry_.size());
        if (n <= 0)
            break;
        carry_.remove(0, n);
    }
}

void QtAudioQueue::rendered(const char *, qint64 n)
{
    const qint64 begin = renderBase_;
    const qint64 frames = n / format().bytesPerFrame();
    if (firstAudio_.load() < 0)
        firstAudio_.store(begin);
    audioEnd_.store(begin + frames);
    chunks_.push_back({begin, renderStart(), frames, renderEpoch()});
}

void QtAudioQueue::updateHeard()
{
    if (!sink_)
        return;
    const qint64 frames = sink_->processedUSecs() * format().sampleRate / 1000000;
    heard_.store(frames);
    // The queue's clock follows what the device has played of the audio it was given.
    while (chunks_.size() > 1 && chunks_[1].stream <= frames)
        chunks_.pop_front();
    if (!chunks_.empty() && chunks_.front().stream <= frames) {
        const Chunk &c = chunks_.front();
        noteHeard(c.epoch, c.frame + std::min(frames - c.stream, c.frames));
    }
    // Two seconds of silence given after the end: heard, whatever the clock says.
    const bool past = streamFrames_ - audioEnd_.load() > qint64(format().sampleRate) * 2;
    if (endOfStopHeld() && (past || !deviceHoldsAudio()))
        endOfStopHeard();
}

bool QtAudioQueue::deviceHoldsAudio() const
{
    // Well past the device's own clock, which runs ahead of the sink by up to one of its
    // render blocks: the last block has then left the sound server too.
    const qint64 margin = qint64(format().sampleRate) * kEndMarginMs / 1000;
    return streamOpen_.load() && heard_.load() < audioEnd_.load() + margin;
}

void QtAudioQueue::deviceStart()
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this] {
        if (!sink_->isStopped())
            return;
        // Each device stream gets a sink of its own: a stopped sink started again now and then
        // never starts playing (the server waits for more than the sink writes).
        if (sinkUsed_)
            sink_.reset(output_->makeSink(kDeviceBufferMs, double(volume())));
        sinkUsed_ = true;
        leadIn_ = qint64(format().sampleRate) * kLeadInMs / 1000;
        streamFrames_ = 0;
        audioEnd_.store(0);
        heard_.store(0);
        firstAudio_.store(-1);
        chunks_.clear();
        streamOpen_.store(true);
        ++streams_;
        carry_.clear();
        push_ = sink_->start();
        feed();
        clock_->start();
    });
}

void QtAudioQueue::deviceStop()
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this] {
        streamOpen_.store(false);
        clock_->stop();
        push_ = nullptr;
        carry_.clear();
        if (!sink_->isStopped())
            sink_->stop();
    });
}

void QtAudioQueue::deviceVolume(float v)
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this, v] { sink_->setVolume(double(v)); });
}

} // namespace cwaudio
