#pragma once

namespace cwaudio {

// The default output device, as the audio hardware reports it.
class AudioDevice
{
public:
    // Nominal sample rate of the default output device in Hz; -1 when there is none.
    static double defaultNominalSampleRate();
    // Tests pin the rate (0 = ask the device again).
    static void setNominalSampleRateOverride(double rate);
};

} // namespace cwaudio
