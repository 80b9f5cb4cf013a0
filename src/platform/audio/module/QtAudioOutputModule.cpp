// The sound device through Qt's multimedia library: the module behind AudioOutput.h.
#include "AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <memory>

namespace {

// Plays 16-bit audio through Qt on the output that is the default when open() is called. open()
// settles device and format once, and the QtOutput it returns gives both to each stream it makes,
// so a later change of default reaches only outputs opened afterwards.
class QtSink : public cwaudio::AudioSink
{
public:
    QtSink(const QAudioDevice &device, const QAudioFormat &format) : m_sink(device, format) {}
    QIODevice *start() override { return m_sink.start(); }
    void stop() override { m_sink.stop(); }
    bool isStopped() const override { return m_sink.state() == QAudio::StoppedState; }
    qint64 bytesFree() const override { return m_sink.bytesFree(); }
    qint64 processedUSecs() const override { return m_sink.processedUSecs(); }
    void setVolume(double volume) override { m_sink.setVolume(volume); }
    void setBufferSize(qsizetype bytes) { m_sink.setBufferSize(bytes); }

private:
    QAudioSink m_sink;
};

class QtOutput : public cwaudio::AudioOutput
{
public:
    QtOutput(const QAudioDevice &device, const QAudioFormat &format) : m_device(device), m_format(format) {}
    cwaudio::AudioSink *makeSink(int bufferMs, double volume) override
    {
        auto sink = std::make_unique<QtSink>(m_device, m_format);
        // Qt counts durations in microseconds, hence the 1000, widened first so the product cannot
        // overflow an int. At 48000 Hz stereo, 100 ms gives 19200 bytes. Set before start(), since
        // Qt ignores a size given later.
        sink->setBufferSize(qsizetype(m_format.bytesForDuration(qint64(bufferMs) * 1000)));
        sink->setVolume(volume);
        // The caller owns the stream from here.
        return sink.release();
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
};

double defaultSampleRate()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return -1;
    const int rate = device.preferredFormat().sampleRate();
    return rate > 0 ? rate : -1;
}

cwaudio::AudioOutput *open(int rate, int channels)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || rate <= 0)
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // The device judges rate, channel count and sample type together; a refusal gives null, with
    // no nearest format tried.
    return device.isFormatSupported(format) ? new QtOutput(device, format) : nullptr;
}

const cwaudio::AudioOutputEntry kEntry{defaultSampleRate, open};

} // namespace

// C linkage keeps the symbol's name equal to the CW_AUDIO_OUTPUT_ENTRY string.
extern "C" Q_DECL_EXPORT const cwaudio::AudioOutputEntry *cw_audio_output_entry()
{
    return &kEntry;
}
