#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioOutputModule.h"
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
    const AudioOutputEntry *output = audioOutputModule();
    return output ? output->defaultSampleRate() : -1;
}

void AudioDevice::setNominalSampleRateOverride(double rate)
{
    g_override.store(rate);
}

} // namespace cwaudio
