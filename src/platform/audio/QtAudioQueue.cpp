#include "platform/audio/QtAudioQueue.h"
#include "platform/TQQueuedCall.h"
#include "platform/audio/AudioOutputModule.h"
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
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
    if (format.sampleRate <= 0)
        return;
    // Without the module (it did not open, and said why) or an output for the format, the device
    // stays away: the queue waits as it does for a missing server.
    module_ = audioOutputModule();
    if (module_)
        output_.reset(module_->open(format.sampleRate, format.channels));
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("audio output"));
    thread_->start();
    context_ = new QObject;
    context_->moveToThread(thread_);
    TQQueuedCall::block(context_, [this] {
        raiseFeedingThread();
        // The device is fed and its clock read here: at the stream's start, and then when the next
        // thing is due.
        clock_ = new QTimer(context_);
        clock_->setTimerType(Qt::PreciseTimer);
        clock_->setSingleShot(true);
        QObject::connect(clock_, &QTimer::timeout, context_, [this] { pass(); });
        look_ = new QTimer(context_);
        look_->setInterval(kAwayLookMs);
        QObject::connect(look_, &QTimer::timeout, context_, [this] {
            if (!wanted_)
                look_->stop();
            else if (module_ && output_ && module_->serverThere())
                openStream();
        });
    });
    valid_ = true;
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
    const qint64 audioFrom = off;
    // What the device had not played when the server went away goes first, where it stopped.
    while (off < maxlen && !replay_.empty() && isPlaying()) {
        Chunk &c = replay_.front();
        const qint64 n = std::min<qint64>(maxlen - off, c.bytes.size());
        std::memcpy(data + off, c.bytes.constData(), size_t(n));
        const qint64 frames = n / bpf;
        noteGiven({streamFrames_ + off / bpf, c.frame, frames, c.epoch, c.bytes.left(n)});
        c.bytes.remove(0, n);
        c.frame += frames;
        c.frames -= frames;
        if (c.bytes.isEmpty())
            replay_.pop_front();
        off += n;
    }
    replayPending_.store(!replay_.empty());
    renderBase_ = streamFrames_ + off / bpf;
    const qint64 n = off < maxlen && replay_.empty() ? render(data + off, maxlen - off) : 0;
    fadeIn(data + audioFrom, (off + n - audioFrom) / bpf);
    std::memset(data + off + n, 0, size_t(maxlen - off - n));
    streamFrames_ += maxlen / bpf;
    return maxlen;
}

void QtAudioQueue::fadeIn(char *data, qint64 frames)
{
    if (fadeLeft_ <= 0 || frames <= 0)
        return;
    const qint64 total = qint64(format().sampleRate) * kFadeInMs / 1000;
    const int channels = format().channels;
    auto *s = reinterpret_cast<qint16 *>(data);
    const qint64 n = std::min(frames, fadeLeft_);
    for (qint64 i = 0; i < n; ++i) {
        const double gain = double(total - fadeLeft_ + i) / double(total);
        for (int ch = 0; ch < channels; ++ch)
            s[i * channels + ch] = qint16(s[i * channels + ch] * gain);
    }
    fadeLeft_ -= n;
}

void QtAudioQueue::feed()
{
    if (!sink_)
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
        const qint64 n = sink_->write(carry_.constData(), carry_.size());
        if (n <= 0)
            break;
        carry_.remove(0, n);
        taking_ = true;
    }
}

void QtAudioQueue::pass()
{
    if (!sink_)
        return;
    if (sink_->isLost()) {
        streamLost();
        return;
    }
    ++looks_;
    feed();
    updateHeard();
    clock_->start(msUntilDue());
}

int QtAudioQueue::msUntilDue() const
{
    // A stream the server is still setting up is looked at until it takes its first bytes.
    if (!taking_)
        return kClockMs;
    const double rate = format().sampleRate;
    const qint64 heard = heard_.load();
    const auto ms = [rate](qint64 frames) { return qint64(std::ceil(double(frames) * 1000.0 / rate)); };
    // The server asks for more as it plays; should it not, the device is fed well before it runs
    // short. (Its clock may run ahead of what it was given while it starts a stream.)
    const qint64 held = streamFrames_ - qint64(carry_.size()) / format().bytesPerFrame() - heard;
    qint64 wait = std::clamp<qint64>(ms(held) - kDeviceBufferMs / 4, kBackstopMinMs, kDeviceBufferMs);
    // Just past a frame someone waits for, so that the device has played it when its clock is read.
    const auto dueAt = [&](qint64 streamFrame) {
        if (streamFrame >= 0)
            wait = std::min(wait, std::max<qint64>(1, ms(streamFrame - heard) + 1));
    };
    dueAt(nextChange_);
    const qint64 watched = watchedFrame();
    if (watched >= 0)
        dueAt(streamFrameOf(watched));
    if (endOfStopHeld())
        dueAt(audioEnd_.load() + qint64(rate) * kEndMarginMs / 1000);
    return int(wait);
}

void QtAudioQueue::lookSoon()
{
    if (!valid_ || lookPosted_.exchange(true))
        return;
    TQQueuedCall::post(context_, [this] {
        lookPosted_.store(false);
        pass();
    });
}

void QtAudioQueue::dueChanged()
{
    lookSoon();
}

qint64 QtAudioQueue::streamFrameOf(qint64 clockFrame) const
{
    if (chunks_.empty())
        return -1;
    const quint64 epoch = chunks_.back().epoch;
    for (const Chunk &c : chunks_) {
        if (c.epoch != epoch || clockFrame >= c.frame + c.frames)
            continue;
        return c.stream + std::max<qint64>(0, clockFrame - c.frame);
    }
    return -1;
}

void QtAudioQueue::noteGiven(Chunk chunk)
{
    if (firstAudio_.load() < 0)
        firstAudio_.store(chunk.stream);
    audioEnd_.store(chunk.stream + chunk.frames);
    givenInEpoch_ = true;
    chunks_.push_back(std::move(chunk));
}

void QtAudioQueue::rendered(const char *data, qint64 n)
{
    noteGiven({renderBase_, renderStart(), n / format().bytesPerFrame(), renderEpoch(), QByteArray(data, n)});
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
    nextChange_ = -1;
    if (!chunks_.empty() && chunks_.front().stream <= frames) {
        const Chunk &c = chunks_.front();
        // It runs on through the chunks that follow it without a break, in the stream and on the clock.
        size_t last = 0;
        while (last + 1 < chunks_.size()) {
            const Chunk &a = chunks_[last], &b = chunks_[last + 1];
            if (b.epoch != a.epoch || b.stream != a.stream + a.frames || b.frame != a.frame + a.frames)
                break;
            ++last;
        }
        const Chunk &end = chunks_[last];
        if (frames < end.stream + end.frames) {
            // Where it stops, when more audio follows after a break.
            if (last + 1 < chunks_.size())
                nextChange_ = end.stream + end.frames;
            noteHeard(c.epoch, c.frame + std::min(frames - c.stream, c.frames), end.frame + end.frames);
        } else {
            noteHeard(c.epoch, c.frame + std::min(frames - c.stream, c.frames));
            if (chunks_.size() > 1)
                nextChange_ = chunks_[1].stream;
        }
    } else if (!chunks_.empty()) {
        // Silence before audio: the clock moves once the device reaches it.
        nextChange_ = chunks_.front().stream;
    }
    // Two seconds of silence given after the end: heard, whatever the clock says.
    const bool past = streamFrames_ - audioEnd_.load() > qint64(format().sampleRate) * 2;
    if (endOfStopHeld() && (past || !deviceHoldsAudio()))
        endOfStopHeard();
}

bool QtAudioQueue::deviceHoldsAudio() const
{
    // What a lost stream had not played is still to be heard.
    if (replayPending_.load())
        return true;
    // Well past the device's own clock, which runs ahead of the sink by up to one of its
    // render blocks: the last block has then left the sound server too.
    const qint64 margin = qint64(format().sampleRate) * kEndMarginMs / 1000;
    return streamOpen_.load() && heard_.load() < audioEnd_.load() + margin;
}

void QtAudioQueue::setAway(bool away)
{
    if (away_.exchange(away) == away)
        return;
    if (away)
        look_->start();
    else
        look_->stop();
    deviceAway(away);
}

void QtAudioQueue::openStream()
{
    std::unique_ptr<AudioSink> sink(output_ ? output_->makeSink(kDeviceBufferMs, double(volume())) : nullptr);
    if (sink)
        sink->setRoomCallback([this] { lookSoon(); });
    if (!sink || !sink->start()) {
        setAway(true);
        return;
    }
    sink_ = std::move(sink);
    leadIn_ = qint64(format().sampleRate) * kLeadInMs / 1000;
    streamFrames_ = 0;
    audioEnd_.store(0);
    heard_.store(0);
    firstAudio_.store(-1);
    chunks_.clear();
    if (fadeNext_)
        fadeLeft_ = qint64(format().sampleRate) * kFadeInMs / 1000;
    fadeNext_ = false;
    streamOpen_.store(true);
    ++streams_;
    carry_.clear();
    taking_ = false;
    nextChange_ = -1;
    setAway(false);
    feed();
    clock_->start(kClockMs);
}

void QtAudioQueue::streamLost()
{
    clock_->stop();
    // From the last frame the device was heard to play: what it had been given after that, and
    // what a stream lost before had still to give again.
    const qint64 heard = heard_.load();
    const int bpf = format().bytesPerFrame();
    std::deque<Chunk> rest;
    for (Chunk &c : chunks_) {
        if (c.stream + c.frames <= heard)
            continue;
        const qint64 skip = std::max<qint64>(0, heard - c.stream);
        c.bytes.remove(0, skip * bpf);
        c.stream += skip;
        c.frame += skip;
        c.frames -= skip;
        rest.push_back(std::move(c));
    }
    chunks_.clear();
    for (Chunk &c : replay_)
        rest.push_back(std::move(c));
    replay_ = std::move(rest);
    replayPending_.store(!replay_.empty());
    fadeNext_ = givenInEpoch_;
    fadeLeft_ = 0;
    sink_.reset();
    carry_.clear();
    streamOpen_.store(false);
    setAway(true);
    // A stop after playing out that waited only for the last frames of silence is over.
    if (endOfStopHeld() && !deviceHoldsAudio())
        endOfStopHeard();
}

void QtAudioQueue::deviceStart()
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this] {
        wanted_ = true;
        // Open already (a loss shows on its clock), or waiting for the server to come.
        if (sink_ || away_.load())
            return;
        openStream();
    });
}

void QtAudioQueue::deviceStop()
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this] {
        wanted_ = false;
        streamOpen_.store(false);
        clock_->stop();
        carry_.clear();
        replay_.clear();
        replayPending_.store(false);
        givenInEpoch_ = false;
        fadeNext_ = false;
        fadeLeft_ = 0;
        if (sink_)
            sink_->stop();
        sink_.reset();
        // Nothing waits for the device any more.
        setAway(false);
    });
}

void QtAudioQueue::deviceVolume(float v)
{
    if (!valid_)
        return;
    TQQueuedCall::post(context_, [this, v] {
        if (sink_)
            sink_->setVolume(double(v));
    });
}

} // namespace cwaudio
