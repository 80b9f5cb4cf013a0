/*
 * Answers with a pinned rate first, then the device's own, remembering the latter for when no
 * device is left.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioOutputModule.h"
#include <atomic>

namespace cwaudio {

namespace {
std::atomic<double> g_override{0};
std::atomic<int> g_lastSeen{0};
constexpr int kServerDefaultRate = 44100;
}

double AudioDevice::defaultNominalSampleRate()
{
    const double o = g_override.load();
    if (o > 0)
        return o;
    const AudioOutputEntry *output = audioOutputModule();
    const double rate = output ? output->defaultSampleRate() : -1;
    // A pinned rate returns earlier and so never becomes the remembered one; -1 leaves the old
    // value standing.
    if (rate > 0)
        g_lastSeen.store(int(rate));
    return rate;
}

int AudioDevice::rateWithoutDevice()
{
    const int seen = g_lastSeen.load();
    return seen > 0 ? seen : kServerDefaultRate;
}

void AudioDevice::setNominalSampleRateOverride(double rate)
{
    g_override.store(rate);
}

} // namespace cwaudio
