#pragma once
#include "platform/audio/AudioQueue.h"
#include "player/QXAudioQueueBuffer.h"
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The linear PCM description of the queue's data.
struct QXAudioStreamDescription
{
    double mSampleRate = 0;
    quint32 mFormatID = 0x6c70636d; // 'lpcm'
    quint32 mFormatFlags = 12;      // signed integer, packed
    quint32 mBytesPerPacket = 4;
    quint32 mFramesPerPacket = 1;
    quint32 mBytesPerFrame = 4;
    quint32 mChannelsPerFrame = 2;
    quint32 mBitsPerChannel = 16;
    quint32 mReserved = 0;
};

struct QXAudioPacketDescription
{
    qint64 mStartOffset = 0;
    quint32 mVariableFramesInPacket = 0;
    quint32 mDataByteSize = 0;
};

// Properties and parameters the queue answers.
enum QXAudioQueueProperty : quint32 {
    QXAudioQueuePropertyIsRunning = 0x6171726e,   // 'aqrn', UInt32
    QXAudioQueuePropertyMagicCookie = 0x61716d63, // 'aqmc', bytes
};
enum QXAudioQueueParameter : quint32 {
    QXAudioQueueParamVolume = 1,
};

// Wraps one output queue with five large buffers that are recycled: the writer blocks
// while all of them are enqueued and is woken when the queue hands one back.
class QXAudioOutputQueue
{
public:
    static constexpr int kBufferCount = 5;

    QXAudioOutputQueue(const QXAudioStreamDescription &format, quint32 bufferSize, const QByteArray &macgicCookie = {});
    ~QXAudioOutputQueue();
    QXAudioOutputQueue(const QXAudioOutputQueue &) = delete;
    QXAudioOutputQueue &operator=(const QXAudioOutputQueue &) = delete;

    static bool _errorForOSStatus(int status, QString *error);

    bool _start();
    bool resume();
    bool pause();
    bool reset();
    bool flush();
    bool stop(bool immediately);
    bool playData(const QByteArray &data, bool isEof);
    bool playData(const QByteArray &data, quint32 packetCount, const QXAudioPacketDescription *packetDescriptions,
                  bool isEof);

    bool setProperty(quint32 propertyID, quint32 dataSize, const void *data, QString *error = nullptr);
    bool getProperty(quint32 propertyID, quint32 *dataSize, void *data, QString *error = nullptr);
    bool setParameter(quint32 parameterID, float value, QString *error = nullptr);
    bool getParameter(quint32 parameterID, float *value, QString *error = nullptr);

    double playedTime();
    // Seconds on the clock of playedTime at which what is enqueued now ends.
    double queuedEndTime() const;
    bool available() const { return bool(m_audioQueue); }
    bool isRunning() const { return m_isRunning.load(); }
    bool started() const;
    void setVolume(float v);
    float volume() const { return m_volume; }
    const QXAudioStreamDescription &format() const { return m_format; }
    quint32 bufferSize() const { return m_bufferSize; }
    int freeBufferCount() const;
    cwaudio::AudioQueue *audioQueue() const { return m_audioQueue.get(); }

    // Sleeps until the queue stops running or `interrupted` says so (checked on each wake),
    // or `timeout` has passed (0: no timeout).
    void waitWhileRunning(const std::function<bool()> &interrupted,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    // Wakes whoever sleeps in the call above, so it looks at its request flags again.
    void wakeWaiters();
    // Told, on the output's own thread, the seconds of playedTime() each time the device has
    // played more. Set before the first block is played.
    void setPlayedCallback(std::function<void(double seconds)> cb);
    // The played callback is due, at the latest, once the device has played up to `seconds` of
    // playedTime's clock (infinity: nothing is waited for).
    void watchPlayed(double seconds);

private:
    void _createAudioOutputQueue(const QByteArray &cookie);
    void outputCallback(cwaudio::AudioQueueBuffer *buffer);
    void propertyCallback(bool running);

    std::unique_ptr<cwaudio::AudioQueue> m_audioQueue;
    QXAudioStreamDescription m_format;
    quint32 m_bufferSize;
    std::vector<std::unique_ptr<QXAudioQueueBuffer>> m_buffers;
    std::deque<QXAudioQueueBuffer *> m_reusableBuffers;
    bool m_started = false;
    std::atomic<bool> m_isRunning{false};
    double m_playedTime = 0;
    float m_volume = 1.0f;
    QByteArray m_cookie;
    mutable std::mutex m_mutex; // the free list
    std::condition_variable m_cond;
    std::mutex m_runMutex; // the is-running flag, for waitWhileRunning
    std::condition_variable m_runCond;
    quint64 m_wakeCount = 0;
};
