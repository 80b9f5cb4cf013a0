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
    // The rate to open an output at while there is no device (no sound server yet, or it has
    // gone): the one the device had when last seen, else the sound server's own default.
    static int rateWithoutDevice();
};

} // namespace cwaudio
