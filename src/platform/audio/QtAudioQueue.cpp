#include "platform/audio/QtAudioQueue.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <cstring>

namespace cwaudio {

class QtAudioQueue::PullDevice : public QIODevice
{
public:
    PullDevice(QtAudioQueue *q, QObject *parent) : QIODevice(parent), q_(q) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 n = q_->pull(data, maxlen);
        if (n < maxlen)
            std::memset(data + n, 0, size_t(maxlen - n));
        return maxlen;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QtAudioQueue *q_;
};

QtAudioQueue::QtAudioQueue(const PcmFormat &format) : AudioQueue(format)
{
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull() || format.sampleRate <= 0)
        return;
    QAudioFormat f;
    f.setSampleRate(format.sampleRate);
    f.setChannelCount(format.channels);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!dev.isFormatSupported(f))
        return;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("audio output"));
    thread_->start();
    context_ = new QObject;
    context_->moveToThread(thread_);
    QMetaObject::invokeMethod(context_, [this, dev, f] {
        sink_ = new QAudioSink(dev, f, context_);
        // About 200 ms in the device: enough against hiccups, short enough for pause.
        sink_->setBufferSize(qsizetype(f.bytesForDuration(200000)));
        device_ = new PullDevice(this, context_);
        device_->open(QIODevice::ReadOnly);
    }, Qt::BlockingQueuedConnection);
    valid_ = sink_ != nullptr;
}

QtAudioQueue::~QtAudioQueue()
{
    if (!thread_)
        return;
    QMetaObject::invokeMethod(context_, [this] {
        if (sink_)
            sink_->stop();
        delete context_;
        context_ = nullptr;
    }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

void QtAudioQueue::deviceStart()
{
    if (!valid_)
        return;
    QMetaObject::invokeMethod(context_, [this] {
        if (sink_->state() == QAudio::SuspendedState)
            sink_->resume();
        else if (sink_->state() == QAudio::StoppedState)
            sink_->start(device_);
    }, Qt::QueuedConnection);
}

void QtAudioQueue::devicePause()
{
    if (!valid_)
        return;
    QMetaObject::invokeMethod(context_, [this] {
        if (sink_->state() == QAudio::ActiveState || sink_->state() == QAudio::IdleState)
            sink_->suspend();
    }, Qt::QueuedConnection);
}

void QtAudioQueue::deviceVolume(float v)
{
    if (!valid_)
        return;
    QMetaObject::invokeMethod(context_, [this, v] { sink_->setVolume(double(v)); }, Qt::QueuedConnection);
}

} // namespace cwaudio
