// The sound device through the sound server's own client library: the module behind AudioOutput.h.
// One connection to the server serves every stream. When the server is missing or goes away it is
// looked for again a few times a second, on the client library's thread, with nothing else to do
// in between; the log says once that it has gone and once that it is back.
#include "AudioOutput.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {
// The log of src/platform (the module links none of its code, so it has its own handle on it).
Q_LOGGING_CATEGORY(cwOutputModule, "cw.platform", QtInfoMsg)

// How often a missing server is looked for: its return is heard well within two seconds.
constexpr int kRetryMs = 400;
// How long the first question for the device waits for the server to answer (it answers in a few
// ms; a server that does not answer at all is taken as missing, and still looked for).
constexpr int kFirstAnswerMs = 1000;

QByteArray clientName()
{
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? QByteArrayLiteral("Music") : name.toUtf8();
}

// The connection, on the client library's thread. Its lock is that thread's: every call into the
// library is made with it held, and every callback runs with it held.
class Server
{
public:
    // Never deleted: streams and their callbacks may be about until the program's very end.
    static Server &shared()
    {
        static Server *const server = new Server;
        return *server;
    }

    void lock() { pa_threaded_mainloop_lock(m_loop); }
    void unlock() { pa_threaded_mainloop_unlock(m_loop); }
    // The context while it is connected (under the lock).
    pa_context *readyContext() const { return m_ready ? m_context : nullptr; }
    bool there() const { return m_there.load(); }

    // The default sink's rate; -1 when there is no server. The first question waits for the
    // server's first answer, so that a program started with the server up sees its rate.
    int rate()
    {
        std::unique_lock<std::mutex> lock(m_answerMutex);
        m_answered.wait_for(lock, std::chrono::milliseconds(kFirstAnswerMs), [this] { return m_firstAnswer; });
        return m_rate.load();
    }

private:
    Server() : m_loop(pa_threaded_mainloop_new()), m_api(pa_threaded_mainloop_get_api(m_loop)), m_name(clientName())
    {
        pa_threaded_mainloop_set_name(m_loop, "sound server");
        lock();
        connectLocked();
        unlock();
        pa_threaded_mainloop_start(m_loop);
    }

    void connectLocked()
    {
        m_context = pa_context_new(m_api, m_name.constData());
        pa_context_set_state_callback(m_context, &Server::stateChanged, this);
        pa_context_set_subscribe_callback(m_context, &Server::serverEvent, this);
        // Never starts a server of its own: the desktop's is the one to wait for.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            failedLocked(pa_context_errno(m_context));
    }

    static void stateChanged(pa_context *c, void *userdata)
    {
        auto *self = static_cast<Server *>(userdata);
        if (c != self->m_context)
            return;
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            self->readyLocked();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->failedLocked(pa_context_errno(c));
            break;
        default:
            break;
        }
    }

    void readyLocked()
    {
        m_ready = true;
        m_there.store(true);
        if (m_missing)
            qCInfo(cwOutputModule, "audio output: the sound server is there again");
        m_missing = false;
        m_wasThere = true;
        pa_operation_unref(
            pa_context_subscribe(m_context,
                                 pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK),
                                 nullptr, nullptr));
        askRateLocked();
    }

    void failedLocked(int error)
    {
        if (m_failed)
            return; // the same context failing twice (at connect and in its callback)
        m_failed = true;
        const bool wasReady = m_ready;
        m_ready = false;
        m_there.store(false);
        m_rate.store(-1);
        if (!m_missing) {
            if (wasReady || m_wasThere)
                qCWarning(cwOutputModule, "audio output: the sound server has gone (%s); waiting for it to come back",
                          pa_strerror(error));
            else
                qCWarning(cwOutputModule, "audio output: no sound server (%s); waiting for one", pa_strerror(error));
        }
        m_missing = true;
        answered();
        // The context is let go of by the next try, outside of its own callbacks.
        timeval at{};
        pa_timeval_add(pa_gettimeofday(&at), pa_usec_t(kRetryMs) * 1000);
        if (m_retry)
            m_api->time_restart(m_retry, &at);
        else
            m_retry = m_api->time_new(m_api, &at, &Server::retry, this);
    }

    static void retry(pa_mainloop_api *, pa_time_event *, const timeval *, void *userdata)
    {
        auto *self = static_cast<Server *>(userdata);
        if (self->m_context) {
            pa_context_set_state_callback(self->m_context, nullptr, nullptr);
            pa_context_set_subscribe_callback(self->m_context, nullptr, nullptr);
            pa_context_disconnect(self->m_context);
            pa_context_unref(self->m_context);
            self->m_context = nullptr;
        }
        self->m_failed = false;
        self->connectLocked();
    }

    static void serverEvent(pa_context *c, pa_subscription_event_type_t type, uint32_t, void *userdata)
    {
        auto *self = static_cast<Server *>(userdata);
        const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        // Another default sink, or the default one changed: its rate is asked for again.
        if (c == self->m_context && self->m_ready
            && (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SINK))
            self->askRateLocked();
    }

    void askRateLocked()
    {
        pa_operation *o = pa_context_get_server_info(m_context, &Server::serverInfo, this);
        if (o)
            pa_operation_unref(o);
        else
            answered();
    }

    static void serverInfo(pa_context *c, const pa_server_info *info, void *userdata)
    {
        auto *self = static_cast<Server *>(userdata);
        if (c != self->m_context || !info) {
            self->answered();
            return;
        }
        self->m_serverRate = int(info->sample_spec.rate);
        pa_operation *o = info->default_sink_name
                              ? pa_context_get_sink_info_by_name(c, info->default_sink_name, &Server::sinkInfo, self)
                              : nullptr;
        if (o) {
            pa_operation_unref(o);
        } else {
            self->m_rate.store(self->m_serverRate > 0 ? self->m_serverRate : -1);
            self->answered();
        }
    }

    static void sinkInfo(pa_context *c, const pa_sink_info *info, int eol, void *userdata)
    {
        auto *self = static_cast<Server *>(userdata);
        if (c != self->m_context)
            return;
        if (info && info->sample_spec.rate > 0) {
            self->m_rate.store(int(info->sample_spec.rate));
        } else if (eol) {
            if (self->m_rate.load() <= 0 && self->m_serverRate > 0)
                self->m_rate.store(self->m_serverRate);
            self->answered();
        }
    }

    void answered()
    {
        {
            std::lock_guard<std::mutex> lock(m_answerMutex);
            m_firstAnswer = true;
        }
        m_answered.notify_all();
    }

    pa_threaded_mainloop *m_loop;
    pa_mainloop_api *m_api;
    const QByteArray m_name;
    pa_context *m_context = nullptr;
    pa_time_event *m_retry = nullptr;
    bool m_ready = false;
    bool m_failed = false;   // this context has failed; the retry is set
    bool m_missing = false;  // the server is away, and the log has said so
    bool m_wasThere = false; // it was reached once
    int m_serverRate = 0;
    std::atomic<bool> m_there{false};
    std::atomic<int> m_rate{-1};
    std::mutex m_answerMutex;
    std::condition_variable m_answered;
    bool m_firstAnswer = false;
};

class ServerLock
{
public:
    ServerLock() { Server::shared().lock(); }
    ~ServerLock() { Server::shared().unlock(); }
    ServerLock(const ServerLock &) = delete;
    ServerLock &operator=(const ServerLock &) = delete;
};

class PulseSink : public cwaudio::AudioSink
{
public:
    PulseSink(int rate, int channels, int bufferMs, double volume)
        : m_rate(rate)
        , m_channels(channels)
        , m_bufferMs(bufferMs)
        , m_volume(volume)
    {
    }
    ~PulseSink() override { stop(); }

    bool start() override
    {
        ServerLock lock;
        dropLocked();
        pa_context *c = Server::shared().readyContext();
        if (!c)
            return false;
        const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(m_rate), uint8_t(m_channels)};
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        m_stream = pa_stream_new_with_proplist(c, "Playback", &spec, nullptr, props);
        pa_proplist_free(props);
        if (!m_stream)
            return false;
        pa_stream_set_state_callback(m_stream, &PulseSink::stateChanged, this);
        pa_stream_set_write_callback(m_stream, &PulseSink::roomGrew, this);
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(m_bufferMs) * 1000, &spec));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // The buffer asked for is the whole of the latency; the clock is read between the server's
        // reports, and the stream follows the default sink when another becomes the default.
        const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                             | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            dropLocked();
            return false;
        }
        m_played = 0;
        return true;
    }

    void stop() override
    {
        ServerLock lock;
        dropLocked();
    }

    bool isStopped() const override
    {
        ServerLock lock;
        return !m_stream;
    }

    bool isLost() const override { return m_lost.load(); }

    qint64 bytesFree() const override
    {
        ServerLock lock;
        const size_t room = readyLocked() ? pa_stream_writable_size(m_stream) : 0;
        return room == size_t(-1) ? 0 : qint64(room);
    }

    qint64 write(const char *data, qint64 len) override
    {
        ServerLock lock;
        if (!readyLocked())
            return 0;
        const size_t room = pa_stream_writable_size(m_stream);
        if (room == size_t(-1))
            return 0;
        const qint64 frame = qint64(m_channels) * 2;
        qint64 n = std::min<qint64>(len, qint64(room));
        n -= n % frame;
        if (n <= 0)
            return 0;
        const void *bytes = data;
        if (m_volume < 1.0) {
            m_scaled.resize(size_t(n / 2));
            const auto *in = reinterpret_cast<const qint16 *>(data);
            for (size_t i = 0; i < m_scaled.size(); ++i)
                m_scaled[i] = qint16(in[i] * m_volume);
            bytes = m_scaled.data();
        }
        // Copied by the library: the caller's bytes are its own again at once.
        if (pa_stream_write(m_stream, bytes, size_t(n), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return 0;
        return n;
    }

    qint64 processedUSecs() const override
    {
        ServerLock lock;
        pa_usec_t t = 0;
        if (readyLocked() && pa_stream_get_time(m_stream, &t) == 0)
            m_played = std::max(m_played, qint64(t));
        return m_played;
    }

    void setVolume(double volume) override { m_volume = std::clamp(volume, 0.0, 1.0); }

    void setRoomCallback(std::function<void()> callback) override
    {
        ServerLock lock;
        m_room = std::move(callback);
    }

private:
    bool readyLocked() const { return m_stream && !m_lost.load() && pa_stream_get_state(m_stream) == PA_STREAM_READY; }

    void dropLocked()
    {
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY || pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        m_lost.store(false);
    }

    static void stateChanged(pa_stream *s, void *userdata)
    {
        auto *self = static_cast<PulseSink *>(userdata);
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            self->m_lost.store(true);
            roomGrew(s, 0, userdata);
        }
    }

    static void roomGrew(pa_stream *, size_t, void *userdata)
    {
        auto *self = static_cast<PulseSink *>(userdata);
        if (self->m_room)
            self->m_room();
    }

    const int m_rate;
    const int m_channels;
    const int m_bufferMs;
    double m_volume;
    pa_stream *m_stream = nullptr;
    std::atomic<bool> m_lost{false};
    std::function<void()> m_room; // under the server's lock
    mutable qint64 m_played = 0;
    std::vector<qint16> m_scaled;
};

class PulseOutput : public cwaudio::AudioOutput
{
public:
    PulseOutput(int rate, int channels) : m_rate(rate), m_channels(channels) {}
    cwaudio::AudioSink *makeSink(int bufferMs, double volume) override
    {
        return new PulseSink(m_rate, m_channels, bufferMs, volume);
    }

private:
    const int m_rate;
    const int m_channels;
};

double defaultSampleRate()
{
    const int rate = Server::shared().rate();
    return rate > 0 ? rate : -1;
}

cwaudio::AudioOutput *open(int rate, int channels)
{
    if (rate <= 0 || rate > int(PA_RATE_MAX) || channels <= 0 || channels > int(PA_CHANNELS_MAX))
        return nullptr;
    Server::shared();
    return new PulseOutput(rate, channels);
}

bool serverThere()
{
    return Server::shared().there();
}

const cwaudio::AudioOutputEntry kEntry{defaultSampleRate, open, serverThere};

} // namespace

extern "C" Q_DECL_EXPORT const cwaudio::AudioOutputEntry *cw_audio_output_entry()
{
    return &kEntry;
}
