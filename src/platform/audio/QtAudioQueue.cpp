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
    m_module = audioOutputModule();
    if (m_module)
        m_output.reset(m_module->open(format.sampleRate, format.channels));
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("audio output"));
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    TQQueuedCall::block(m_context, [this] {
        raiseFeedingThread();
        // The device is fed and its clock read here: at the stream's start, and then when the next
        // thing is due.
        m_clock = new QTimer(m_context);
        m_clock->setTimerType(Qt::PreciseTimer);
        m_clock->setSingleShot(true);
        QObject::connect(m_clock, &QTimer::timeout, m_context, [this] { pass(); });
        m_look = new QTimer(m_context);
        m_look->setInterval(kAwayLookMs);
        QObject::connect(m_look, &QTimer::timeout, m_context, [this] {
            if (!m_wanted)
                m_look->stop();
            else if (m_module && m_output && m_module->serverThere())
                openStream();
        });
    });
    m_valid = true;
}

QtAudioQueue::~QtAudioQueue()
{
    if (!m_thread)
        return;
    TQQueuedCall::block(m_context, [this] {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        delete m_context;
        m_context = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

qint64 QtAudioQueue::pull(char *data, qint64 maxlen)
{
    const int bpf = format().bytesPerFrame();
    maxlen -= maxlen % bpf;
    qint64 off = 0;
    if (m_leadIn > 0) {
        off = std::min<qint64>(m_leadIn * bpf, maxlen);
        std::memset(data, 0, size_t(off));
        m_leadIn -= off / bpf;
    }
    const qint64 audioFrom = off;
    // What the device had not played when the server went away goes first, where it stopped.
    while (off < maxlen && !m_replay.empty() && isPlaying()) {
        Chunk &c = m_replay.front();
        const qint64 n = std::min<qint64>(maxlen - off, c.bytes.size());
        std::memcpy(data + off, c.bytes.constData(), size_t(n));
        const qint64 frames = n / bpf;
        noteGiven({m_streamFrames + off / bpf, c.frame, frames, c.epoch, c.bytes.left(n)});
        c.bytes.remove(0, n);
        c.frame += frames;
        c.frames -= frames;
        if (c.bytes.isEmpty())
            m_replay.pop_front();
        off += n;
    }
    m_replayPending.store(!m_replay.empty());
    m_renderBase = m_streamFrames + off / bpf;
    const qint64 n = off < maxlen && m_replay.empty() ? render(data + off, maxlen - off) : 0;
    fadeIn(data + audioFrom, (off + n - audioFrom) / bpf);
    std::memset(data + off + n, 0, size_t(maxlen - off - n));
    m_streamFrames += maxlen / bpf;
    return maxlen;
}

void QtAudioQueue::fadeIn(char *data, qint64 frames)
{
    if (m_fadeLeft <= 0 || frames <= 0)
        return;
    const qint64 total = qint64(format().sampleRate) * kFadeInMs / 1000;
    const int channels = format().channels;
    auto *s = reinterpret_cast<qint16 *>(data);
    const qint64 n = std::min(frames, m_fadeLeft);
    for (qint64 i = 0; i < n; ++i) {
        const double gain = double(total - m_fadeLeft + i) / double(total);
        for (int ch = 0; ch < channels; ++ch)
            s[i * channels + ch] = qint16(s[i * channels + ch] * gain);
    }
    m_fadeLeft -= n;
}

void QtAudioQueue::feed()
{
    if (!m_sink)
        return;
    const int bpf = format().bytesPerFrame();
    qint64 room = m_sink->bytesFree();
    room -= room % bpf;
    // What the device took only in part last time goes first.
    if (m_carry.isEmpty() && room > 0) {
        m_carry.resize(room);
        m_carry.resize(pull(m_carry.data(), room));
    }
    while (!m_carry.isEmpty()) {
        const qint64 n = m_sink->write(m_carry.constData(), m_carry.size());
        if (n <= 0)
            break;
        m_carry.remove(0, n);
        m_taking = true;
    }
}

void QtAudioQueue::pass()
{
    if (!m_sink)
        return;
    if (m_sink->isLost()) {
        streamLost();
        return;
    }
    ++m_looks;
    feed();
    updateHeard();
    m_clock->start(msUntilDue());
}

int QtAudioQueue::msUntilDue() const
{
    // A stream the server is still setting up is looked at until it takes its first bytes.
    if (!m_taking)
        return kClockMs;
    const double rate = format().sampleRate;
    const qint64 heard = m_heard.load();
    const auto ms = [rate](qint64 frames) { return qint64(std::ceil(double(frames) * 1000.0 / rate)); };
    // The server asks for more as it plays; should it not, the device is fed well before it runs
    // short. (Its clock may run ahead of what it was given while it starts a stream.)
    const qint64 held = m_streamFrames - qint64(m_carry.size()) / format().bytesPerFrame() - heard;
    qint64 wait = std::clamp<qint64>(ms(held) - kDeviceBufferMs / 4, kBackstopMinMs, kDeviceBufferMs);
    // Just past a frame someone waits for, so that the device has played it when its clock is read.
    const auto dueAt = [&](qint64 streamFrame) {
        if (streamFrame >= 0)
            wait = std::min(wait, std::max<qint64>(1, ms(streamFrame - heard) + 1));
    };
    dueAt(m_nextChange);
    const qint64 watched = watchedFrame();
    if (watched >= 0)
        dueAt(streamFrameOf(watched));
    if (endOfStopHeld())
        dueAt(m_audioEnd.load() + qint64(rate) * kEndMarginMs / 1000);
    return int(wait);
}

void QtAudioQueue::lookSoon()
{
    if (!m_valid || m_lookPosted.exchange(true))
        return;
    TQQueuedCall::post(m_context, [this] {
        m_lookPosted.store(false);
        pass();
    });
}

void QtAudioQueue::dueChanged()
{
    lookSoon();
}

qint64 QtAudioQueue::streamFrameOf(qint64 clockFrame) const
{
    if (m_chunks.empty())
        return -1;
    const quint64 epoch = m_chunks.back().epoch;
    for (const Chunk &c : m_chunks) {
        if (c.epoch != epoch || clockFrame >= c.frame + c.frames)
            continue;
        return c.stream + std::max<qint64>(0, clockFrame - c.frame);
    }
    return -1;
}

void QtAudioQueue::noteGiven(Chunk chunk)
{
    if (m_firstAudio.load() < 0)
        m_firstAudio.store(chunk.stream);
    m_audioEnd.store(chunk.stream + chunk.frames);
    m_givenInEpoch = true;
    m_chunks.push_back(std::move(chunk));
}

void QtAudioQueue::rendered(const char *data, qint64 n)
{
    noteGiven({m_renderBase, renderStart(), n / format().bytesPerFrame(), renderEpoch(), QByteArray(data, n)});
}

void QtAudioQueue::updateHeard()
{
    if (!m_sink)
        return;
    const qint64 frames = m_sink->processedUSecs() * format().sampleRate / 1000000;
    m_heard.store(frames);
    // The queue's clock follows what the device has played of the audio it was given.
    while (m_chunks.size() > 1 && m_chunks[1].stream <= frames)
        m_chunks.pop_front();
    m_nextChange = -1;
    if (!m_chunks.empty() && m_chunks.front().stream <= frames) {
        const Chunk &c = m_chunks.front();
        // It runs on through the chunks that follow it without a break, in the stream and on the clock.
        size_t last = 0;
        while (last + 1 < m_chunks.size()) {
            const Chunk &a = m_chunks[last], &b = m_chunks[last + 1];
            if (b.epoch != a.epoch || b.stream != a.stream + a.frames || b.frame != a.frame + a.frames)
                break;
            ++last;
        }
        const Chunk &end = m_chunks[last];
        if (frames < end.stream + end.frames) {
            // Where it stops, when more audio follows after a break.
            if (last + 1 < m_chunks.size())
                m_nextChange = end.stream + end.frames;
            noteHeard(c.epoch, c.frame + std::min(frames - c.stream, c.frames), end.frame + end.frames);
        } else {
            noteHeard(c.epoch, c.frame + std::min(frames - c.stream, c.frames));
            if (m_chunks.size() > 1)
                m_nextChange = m_chunks[1].stream;
        }
    } else if (!m_chunks.empty()) {
        // Silence before audio: the clock moves once the device reaches it.
        m_nextChange = m_chunks.front().stream;
    }
    // Two seconds of silence given after the end: heard, whatever the clock says.
    const bool past = m_streamFrames - m_audioEnd.load() > qint64(format().sampleRate) * 2;
    if (endOfStopHeld() && (past || !deviceHoldsAudio()))
        endOfStopHeard();
}

bool QtAudioQueue::deviceHoldsAudio() const
{
    // What a lost stream had not played is still to be heard.
    if (m_replayPending.load())
        return true;
    // Well past the device's own clock, which runs ahead of the sink by up to one of its
    // render blocks: the last block has then left the sound server too.
    const qint64 margin = qint64(format().sampleRate) * kEndMarginMs / 1000;
    return m_streamOpen.load() && m_heard.load() < m_audioEnd.load() + margin;
}

void QtAudioQueue::setAway(bool away)
{
    if (m_away.exchange(away) == away)
        return;
    if (away)
        m_look->start();
    else
        m_look->stop();
    deviceAway(away);
}

void QtAudioQueue::openStream()
{
    std::unique_ptr<AudioSink> sink(m_output ? m_output->makeSink(kDeviceBufferMs, double(volume())) : nullptr);
    if (sink)
        sink->setRoomCallback([this] { lookSoon(); });
    if (!sink || !sink->start()) {
        setAway(true);
        return;
    }
    m_sink = std::move(sink);
    m_leadIn = qint64(format().sampleRate) * kLeadInMs / 1000;
    m_streamFrames = 0;
    m_audioEnd.store(0);
    m_heard.store(0);
    m_firstAudio.store(-1);
    m_chunks.clear();
    if (m_fadeNext)
        m_fadeLeft = qint64(format().sampleRate) * kFadeInMs / 1000;
    m_fadeNext = false;
    m_streamOpen.store(true);
    ++m_streams;
    m_carry.clear();
    m_taking = false;
    m_nextChange = -1;
    setAway(false);
    feed();
    m_clock->start(kClockMs);
}

void QtAudioQueue::streamLost()
{
    m_clock->stop();
    // From the last frame the device was heard to play: what it had been given after that, and
    // what a stream lost before had still to give again.
    const qint64 heard = m_heard.load();
    const int bpf = format().bytesPerFrame();
    std::deque<Chunk> rest;
    for (Chunk &c : m_chunks) {
        if (c.stream + c.frames <= heard)
            continue;
        const qint64 skip = std::max<qint64>(0, heard - c.stream);
        c.bytes.remove(0, skip * bpf);
        c.stream += skip;
        c.frame += skip;
        c.frames -= skip;
        rest.push_back(std::move(c));
    }
    m_chunks.clear();
    for (Chunk &c : m_replay)
        rest.push_back(std::move(c));
    m_replay = std::move(rest);
    m_replayPending.store(!m_replay.empty());
    m_fadeNext = m_givenInEpoch;
    m_fadeLeft = 0;
    m_sink.reset();
    m_carry.clear();
    m_streamOpen.store(false);
    setAway(true);
    // A stop after playing out that waited only for the last frames of silence is over.
    if (endOfStopHeld() && !deviceHoldsAudio())
        endOfStopHeard();
}

void QtAudioQueue::deviceStart()
{
    if (!m_valid)
        return;
    TQQueuedCall::post(m_context, [this] {
        m_wanted = true;
        // Open already (a loss shows on its clock), or waiting for the server to come.
        if (m_sink || m_away.load())
            return;
        openStream();
    });
}

void QtAudioQueue::deviceStop()
{
    if (!m_valid)
        return;
    TQQueuedCall::post(m_context, [this] {
        m_wanted = false;
        m_streamOpen.store(false);
        m_clock->stop();
        m_carry.clear();
        m_replay.clear();
        m_replayPending.store(false);
        m_givenInEpoch = false;
        m_fadeNext = false;
        m_fadeLeft = 0;
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        // Nothing waits for the device any more.
        setAway(false);
    });
}

void QtAudioQueue::deviceVolume(float v)
{
    if (!m_valid)
        return;
    TQQueuedCall::post(m_context, [this, v] {
        if (m_sink)
            m_sink->setVolume(double(v));
    });
}

} // namespace cwaudio
