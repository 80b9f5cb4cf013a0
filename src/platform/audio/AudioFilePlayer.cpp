/*
 * Plays files as one continuous stream of frames. The control calls queue closures for a single
 * worker thread, which also decodes into m_pending, cuts that into buffers and hands them to the
 * output; the output's callbacks give the buffers back and wake the worker. m_producedFrames
 * numbers the frames across files and flushes, and a buffer's tag is the number of its first
 * frame, so the play head can be looked up in m_segments to find the file heard and the place in
 * it. play() and stop() raise m_run, by which work begun for an earlier run is recognised and
 * dropped.
 */
#include "platform/audio/AudioFilePlayer.h"
#include "platform/audio/AudioDevice.h"
#include <algorithm>
#include <cstring>

namespace cwaudio {

namespace {
// Read in small steps, so that produce() overshoots the one buffer it fills by no more than a few
// packets.
constexpr int kPacketsPerRead = 4;

QString localPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.toString();
    return url.path(); // "file://localhost/..." and the like
}
} // namespace

AudioFilePlayer::AudioFilePlayer(InputKind kind) : m_inputKind(kind)
{
    // Started in the body, when all members exist, because run() uses the mutex and the flags at
    // once.
    m_thread = std::thread([this] { run(); });
}

AudioFilePlayer::~AudioFilePlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_cv.notify_all();
    // Commands still waiting are dropped, since run() tests m_quit before them. After the join the
    // worker can no longer use or replace m_queue.
    m_thread.join();
    if (m_queue) {
        m_queue->setDeviceCallback({});
        m_queue->stop(true);
    }
    m_queue.reset();
}

void AudioFilePlayer::setDelegate(AudioFilePlayerDelegate *delegate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delegate = delegate;
}

void AudioFilePlayer::post(std::function<void()> fn)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(std::move(fn));
    }
    m_cv.notify_all();
}

void AudioFilePlayer::dispatch(std::function<void()> fn)
{
    post(std::move(fn));
}

AudioFilePlayerDelegate *AudioFilePlayer::delegate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delegate;
}

void AudioFilePlayer::setState(int s)
{
    // The exchange lets only a real change through. The delegate is called on the thread that made
    // the change and with m_mutex free, so it may call play() or stop() from there.
    const int old = m_state.exchange(s);
    if (old == s)
        return;
    AudioFilePlayerDelegate *d = delegate();
    if (d)
        d->audioFilePlayerStateChanged(this, s);
}

void AudioFilePlayer::play(const QUrl &url, double startSeconds)
{
    // Of two quick calls with runs 5 and 6, the first command finds 5 != 6 in startFile() and
    // returns without opening its file.
    const quint64 run = ++m_run;
    setState(Playing);
    post([this, url, run, startSeconds] { startFile(url, run, startSeconds); });
}

void AudioFilePlayer::setNextURL(const QUrl &url, bool flush, double startSeconds)
{
    if (!flush) {
        post([this, url] { m_queuedNext = url; });
        return;
    }
    if (m_state.load() == Stopped) {
        play(url, startSeconds);
        return;
    }
    // The run is not raised here, so a later play() or stop() voids this start. The state stays
    // too: when paused, the buffers are filled but the output is left for resume() to start.
    const quint64 run = m_run.load();
    post([this, url, run, startSeconds] { startFile(url, run, startSeconds); });
}

QUrl AudioFilePlayer::nextFilePending()
{
    static const QUrl pending(QStringLiteral("cw-next-pending:"));
    return pending;
}

void AudioFilePlayer::continueWith(const QUrl &url)
{
    const quint64 run = m_run.load();
    post([this, url, run] {
        // Stopped, restarted or sent elsewhere since: the answer is for a wait that is over.
        if (run != m_run.load() || !m_awaitingNext)
            return;
        m_awaitingNext = false;
        if (!url.isEmpty() && openFile(url, true)) {
            markSegment(0);
            return;
        }
        // An empty URL and a file that fails to open end alike: what the resampler still holds is
        // played out.
        endOfInput();
    });
}

std::shared_ptr<AudioQueue> AudioFilePlayer::currentQueue() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue;
}

double AudioFilePlayer::secondsUnheard() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    const int rate = m_outputRate.load();
    if (!queue || rate <= 0)
        return 0;
    double heard = 0;
    if (!queue->currentTime(&heard))
        heard = 0;
    // If the play time cannot be read, all that was queued counts as unheard. An end frame of
    // 65536 with 21436 heard at 44100 Hz gives 1.0 s.
    return std::max(0.0, (double(queue->queuedEndFrame()) - heard) / rate);
}

bool AudioFilePlayer::waitsForDevice() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    return queue && queue->waitsForDevice();
}

void AudioFilePlayer::startFile(const QUrl &url, quint64 run, double startSeconds)
{
    if (run != m_run.load())
        return; // stopped or restarted since
    flushOutput();
    {
        // Where the flush lands, for what is heard meanwhile: else, until the file is open, the
        // last place before it would be a file read ahead and dropped.
        std::lock_guard<std::mutex> lock(m_segMutex);
        m_segments.push_back({m_producedFrames, startSeconds > 0 ? startSeconds : 0, url, ++m_segmentsMade});
    }
    // Whatever was to follow the former file goes with it; a setNextURL() made after this start is
    // queued behind it and still counts.
    m_queuedNext = QUrl();
    // The output comes first, because openFile() takes the decoder's target rate from it.
    if (!ensureQueue() || !openFile(url, false)) {
        m_active = false;
        if (m_queue)
            m_queue->stop(true);
        // If a newer run has begun, its Playing state must not be overwritten by this failure.
        if (run == m_run.load())
            setState(Stopped);
        return;
    }
    if (startSeconds > 0)
        m_decoder.seek(startSeconds);
    // Usually the same frame as the entry pushed above; the later entry wins, since heard() and
    // reportHeard() take the last one that fits.
    markSegment(startSeconds > 0 ? startSeconds : 0);
    // The device's first fill takes far more than one buffer: starting before the decoder is
    // that far ahead leaves silence in the audio under load.
    m_startPending = true;
}

void AudioFilePlayer::startWhenFilled()
{
    if (!m_startPending)
        return;
    {
        // A file too short to fill every buffer has cleared m_active by now, so it starts with
        // what there is instead of waiting for ever.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_free.empty() && m_active)
            return;
    }
    m_startPending = false;
    if (m_state.load() == Playing && m_queue)
        m_queue->start();
}

void AudioFilePlayer::seekToTime(double seconds, bool flush)
{
    post([this, seconds, flush] {
        if (!m_active && !m_draining)
            return;
        if (!m_decoder.isOpen())
            return;
        if (flush)
            flushOutput();
        m_decoder.seek(seconds);
        m_active = true;
        m_awaitingNext = false;
        if (m_draining) {
            // The play-out of the end was under way; the file goes on from the new place.
            m_draining = false;
            // After a flush m_endAsked is already false, because flushOutput() has reset the
            // output itself.
            if (m_endAsked && m_queue)
                m_queue->reset(); // calls off the stop that waited for the device
            m_endAsked = false;
            if (m_state.load() == Playing)
                m_queue->start();
        }
        markSegment(seconds);
    });
}

void AudioFilePlayer::pause()
{
    if (m_state.load() == Stopped)
        return;
    setState(Paused);
    post([this] {
        if (m_queue)
            m_queue->pause();
    });
}

void AudioFilePlayer::resume()
{
    if (m_state.load() != Paused)
        return;
    setState(Playing);
    post([this] {
        // m_active is false while the end plays out or the next file is awaited, but the output
        // may still hold audio then.
        if (m_queue && (m_active || m_draining || m_awaitingNext))
            m_queue->start();
    });
}

void AudioFilePlayer::stop()
{
    ++m_run;
    setState(Stopped);
    // The decoder and these flags belong to the worker, so they are cleared there; heard() already
    // answers invalid, as the state is Stopped.
    post([this] {
        m_active = false;
        m_draining = false;
        m_awaitingNext = false;
        m_endAsked = false;
        m_startPending = false;
        m_queuedNext = QUrl();
        m_decoder.close();
        if (m_queue)
            m_queue->stop(true);
        m_pending.clear();
    });
}

void AudioFilePlayer::setVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 100.0);
    // Stored at once, so volume() is right immediately and an output made later by ensureQueue()
    // starts with it.
    m_volume.store(volume);
    post([this, volume] {
        if (m_queue)
            m_queue->setVolume(float(volume / 100.0));
    });
}

bool AudioFilePlayer::ensureQueue()
{
    const double nominal = AudioDevice::defaultNominalSampleRate();
    int rate = nominal > 0 ? int(nominal) : 0;
    // An output at 44100 is kept while the device reports 44100 or reports nothing, and is
    // replaced once it reports 48000.
    if (m_queue && m_queue->isValid() && (rate <= 0 || m_queue->format().sampleRate == rate))
        return true;
    // No device now: the output is made all the same and waits for one.
    if (rate <= 0)
        rate = AudioDevice::rateWithoutDevice();
    if (m_queue) {
        // What the old output says of its device after this is no news for anyone.
        m_queue->setDeviceCallback({});
        m_queue->stop(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.reset();
    }
    {
        // These buffers were allocated by the old output and must not be handed to the new one.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.clear();
    }
    PcmFormat f;
    f.sampleRate = rate;
    auto q = AudioQueue::create(f);
    if (!q || !q->isValid())
        return false;
    // The callbacks set here just set a flag, give back a buffer or post a command; the work they
    // lead to is done by the worker.
    q->setRunningCallback([this](bool running) {
        if (running)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deviceIdle = true;
        }
        m_cv.notify_all();
    });
    q->setHeardCallback([this](const AudioQueue::PlayHead &head, qint64) {
        // Tag plus offset is the frame's number in the whole stream: 100 frames into a buffer
        // tagged 32768 is frame 32868. Anything before the watched frame is not worth a wake-up.
        if (!head.valid || qint64(head.tag) + head.framesInto < m_watchFrame.load())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_heardMoved = true;
        }
        m_cv.notify_all();
    });
    q->setDeviceCallback([this](bool away) {
        post([this, away] {
            if (AudioFilePlayerDelegate *d = delegate())
                d->audioFilePlayerDeviceAway(this, away);
        });
    });
    q->setOutputCallback([this](AudioQueueBuffer *b) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(b);
        }
        m_cv.notify_all();
    });
    std::deque<AudioQueueBuffer *> buffers;
    for (int i = 0; i < kBufferCount; ++i)
        buffers.push_back(q->allocateBuffer(kBufferFrames * uint32_t(f.bytesPerFrame())));
    q->setVolume(float(m_volume.load() / 100.0));
    {
        // All kBufferCount buffers begin as free, which is also the count by which run() sees that
        // everything has come back.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = std::move(buffers);
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue = std::move(q);
    }
    m_outputRate.store(rate);
    return true;
}

bool AudioFilePlayer::openFile(const QUrl &url, bool keepConverter)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return false;
    QByteArray tail;
    const bool ok = m_decoder.open(path, m_queue->format().sampleRate, keepConverter, &tail, m_inputKind);
    if (!ok) {
        if (AudioFilePlayerDelegate *d = delegate())
            d->audioFilePlayerOpenFailed(this, url);
    }
    // The old resampler's rest belongs to the file before. It is counted here, ahead of the
    // caller's markSegment(), so that the new file's segment begins behind it.
    if (!tail.isEmpty()) {
        m_pending.append(tail);
        m_producedFrames += tail.size() / 4;
    }
    m_active = ok;
    m_draining = false;
    m_awaitingNext = false;
    m_endAsked = false;
    if (ok)
        m_openUrl = url;
    return ok;
}

void AudioFilePlayer::markSegment(double secondsAtStart)
{
    std::lock_guard<std::mutex> lock(m_segMutex);
    m_segments.push_back({m_producedFrames, secondsAtStart, m_openUrl, ++m_segmentsMade});
    while (m_segments.size() > 64)
        m_segments.pop_front();
    // The watch is only ever lowered here: with 10000 still to be reached, a segment at 50000
    // leaves it alone, and reportHeard() moves it on later.
    if (m_producedFrames < m_watchFrame.load())
        m_watchFrame.store(m_producedFrames);
    watchOnDevice();
}

void AudioFilePlayer::watchOnDevice()
{
    // Takes no lock, because markSegment() and flushOutput() call it with m_segMutex held. The
    // maximum means there is nothing to watch and is passed on as -1.
    const qint64 frame = m_watchFrame.load();
    if (m_queue)
        m_queue->watchHeard(frame == std::numeric_limits<qint64>::max() ? -1 : frame);
}

void AudioFilePlayer::reportHeard()
{
    if (!m_queue)
        return;
    const AudioQueue::PlayHead head = m_queue->playHead();
    QUrl url;
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(m_segMutex);
        const qint64 frame = head.valid ? qint64(head.tag) + head.framesInto : -1;
        // What a flush dropped is never reported (the device may still play some of it): until
        // the device is past it, the first segment after the flush is watched for.
        const bool dropped = frame < m_floorFrame;
        const Segment *seg = nullptr;
        qint64 next = std::numeric_limits<qint64>::max();
        // With segments at 0 and 500000 and no flush, a head at 400000 picks the first and watches
        // 500000; at 500100 it picks the second and nothing is left to watch.
        for (const Segment &s : m_segments) {
            if (dropped ? s.frame >= m_floorFrame : s.frame > frame) {
                next = s.frame;
                break;
            }
            seg = &s;
        }
        m_watchFrame.store(next);
        // Numbers are compared, not URLs, so the same file played twice in a row, or a seek within
        // it, is told again.
        if (!dropped && seg && seg->number != m_segmentReported) {
            m_segmentReported = seg->number;
            url = seg->url;
            tell = true;
        }
    }
    watchOnDevice();
    if (!tell)
        return;
    // Called after m_segMutex is released, since the delegate may ask heard(), which takes it.
    if (AudioFilePlayerDelegate *d = delegate())
        d->audioFilePlayerHeard(this, url);
}

void AudioFilePlayer::flushOutput()
{
    m_endAsked = false;
    m_pending.clear();
    if (m_queue)
        m_queue->reset();
    // Keeps the rule that m_enqueuedFrames plus the frames in m_pending equals m_producedFrames.
    // With 100000 produced and 81920 enqueued, 18080 are dropped and the next tag is 100000.
    m_enqueuedFrames = m_producedFrames;
    std::lock_guard<std::mutex> lock(m_segMutex);
    m_floorFrame = m_producedFrames;
    m_watchFrame.store(m_floorFrame);
    watchOnDevice();
}

AudioQueue *AudioFilePlayer::outputQueue() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.get();
}

double AudioFilePlayer::secondsPlayed() const
{
    return heard().seconds;
}

AudioFilePlayer::Heard AudioFilePlayer::heard() const
{
    const std::shared_ptr<AudioQueue> queue = currentQueue();
    if (!queue || m_state.load() == Stopped)
        return {};
    const AudioQueue::PlayHead head = queue->playHead();
    const int rate = m_outputRate.load();
    if (rate <= 0)
        return {};
    std::lock_guard<std::mutex> lock(m_segMutex);
    qint64 frame = head.valid ? qint64(head.tag) + head.framesInto : 0;
    // Until the device is past what was flushed, the answer is the start of what follows the
    // flush.
    if (frame < m_floorFrame)
        frame = m_floorFrame;
    const Segment *seg = nullptr;
    for (const Segment &s : m_segments) {
        if (s.frame <= frame)
            seg = &s;
    }
    if (!seg)
        return {};
    // A segment at frame 88200 that began 30 s into its file, with the head at 132300 and a rate
    // of 44100, gives 31.0 s.
    return {true, seg->url, seg->seconds + double(frame - seg->frame) / rate};
}

void AudioFilePlayer::enqueuePending(bool all)
{
    // A frame is 4 bytes, so a buffer takes 65536. Of 150000 pending bytes two buffers are filled
    // and 18928 bytes stay, unless `all` sends them as a short third one.
    const qint64 bufferBytes = qint64(kBufferFrames) * 4;
    for (;;) {
        if (m_pending.isEmpty())
            return;
        if (!all && m_pending.size() < bufferBytes)
            return;
        AudioQueueBuffer *b = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_free.empty())
                return;
            b = m_free.front();
            m_free.pop_front();
        }
        const qint64 n = std::min<qint64>(bufferBytes, m_pending.size());
        std::memcpy(b->data.get(), m_pending.constData(), size_t(n));
        b->byteSize = uint32_t(n);
        b->tag = quint64(m_enqueuedFrames);
        b->tagTime = 0;
        m_pending.remove(0, n);
        m_enqueuedFrames += n / 4;
        m_queue->enqueueBuffer(b);
    }
}

void AudioFilePlayer::produce()
{
    const qint64 bufferBytes = qint64(kBufferFrames) * 4;
    while (m_active && m_pending.size() < bufferBytes) {
        const qint64 before = m_pending.size();
        // The resampler is not drained at the end of a file, so the next one can continue it;
        // endOfInput() drains it when nothing follows.
        const AudioDecoder::Status st = m_decoder.read(kPacketsPerRead, m_pending, false);
        m_producedFrames += (m_pending.size() - before) / 4;
        if (st == AudioDecoder::Status::Data)
            continue;
        // End of this file: go on with the next one, straight behind it.
        QUrl next = m_queuedNext;
        m_queuedNext = QUrl();
        if (next.isEmpty()) {
            AudioFilePlayerDelegate *d = delegate();
            const quint64 run = m_run.load();
            if (d)
                next = d->audioFilePlayerNextURL(this);
            // The delegate may have stopped or restarted us meanwhile.
            if (run != m_run.load())
                return;
            if (next == nextFilePending()) {
                // What was read goes to the output as it is; the converter keeps its state for
                // the file that follows.
                m_active = false;
                m_awaitingNext = true;
                return;
            }
        }
        if (!next.isEmpty() && openFile(next, true)) {
            // The loop goes on filling the same m_pending, so one buffer can hold the end of one
            // file and the start of the next.
            markSegment(0);
            continue;
        }
        // Nothing follows (or it cannot be opened): play out what is left.
        endOfInput();
    }
}

void AudioFilePlayer::endOfInput()
{
    const qint64 before = m_pending.size();
    m_decoder.converter().drain(m_pending);
    // The drained frames are counted like any others, or the numbers of later segments would fall
    // behind the tags.
    m_producedFrames += (m_pending.size() - before) / 4;
    m_active = false;
    m_draining = true;
}

void AudioFilePlayer::finishDrain()
{
    // Every buffer is back; the device still plays what it was given.
    m_endAsked = true;
    {
        // Cleared before the stop is asked for, so that a callback arriving during the stop is not
        // wiped out.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deviceIdle = false;
    }
    if (m_queue)
        m_queue->stop(false);
    // An output that is not running may send no callback, and the worker would then wait for ever.
    if (!m_queue || !m_queue->isRunning()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deviceIdle = true;
    }
}

void AudioFilePlayer::endHeard()
{
    // The last file has been heard to its end.
    m_draining = false;
    m_endAsked = false;
    m_decoder.close();
    if (m_queue)
        m_queue->stop(true);
    setState(Stopped);
}

void AudioFilePlayer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        auto drained = [&] {
            // Needs m_mutex held, as m_free is filled by the output's callback. Four free buffers
            // and nothing pending mean that every frame was handed over and given back.
            return m_draining && !m_endAsked && m_pending.isEmpty() && m_free.size() == size_t(kBufferCount);
        };
        auto heard = [&] { return m_draining && m_endAsked && m_deviceIdle; };
        m_cv.wait(lock, [&] {
            return m_quit || !m_commands.empty() || m_heardMoved
                   || ((m_active || ((m_draining || m_awaitingNext) && !m_pending.isEmpty())) && !m_free.empty())
                   || drained() || heard();
        });
        if (m_quit)
            return;
        // Commands go before decoding, one per pass, so a stop or seek does not wait for more
        // audio. The lock is released meanwhile because a command may itself post another.
        if (!m_commands.empty()) {
            auto fn = std::move(m_commands.front());
            m_commands.pop_front();
            lock.unlock();
            fn();
            lock.lock();
            continue;
        }
        if (m_heardMoved) {
            m_heardMoved = false;
            lock.unlock();
            reportHeard();
            lock.lock();
            continue;
        }
        if (drained()) {
            lock.unlock();
            finishDrain();
            lock.lock();
            continue;
        }
        if (heard()) {
            lock.unlock();
            endHeard();
            lock.lock();
            continue;
        }
        // Decoding runs unlocked, so buffers can come back and commands can be posted meanwhile.
        lock.unlock();
        produce();
        // With no more input for now, the last, partly filled buffer has to go out as well.
        enqueuePending(m_draining || m_awaitingNext);
        startWhenFilled();
        lock.lock();
    }
}

} // namespace cwaudio
