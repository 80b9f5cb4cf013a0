#include "platform/audio/AudioDevice.h"
#include <QAudioDevice>
#include <QMediaDevices>
#include <atomic>

namespace cwaudio {

namespace {
std::atomic<double> g_override{0};
}

double AudioDevice::defaultNominalSampleRate()
{
    const double o = g_override.load();
    if (o > 0)
        return o;
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull())
        return -1;
    const int rate = dev.preferredFormat().sampleRate();
    return rate > 0 ? rate : -1;
}

void AudioDevice::setNominalSampleRateOverride(double rate)
{
    g_override.store(rate);
}

} // namespace cwaudio
