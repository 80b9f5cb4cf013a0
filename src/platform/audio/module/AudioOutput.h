#pragma once
// The sound device as the program uses it. Qt's multimedia library, with the sound server's
// client libraries behind it, serves it from a module of its own (libcw_audio_output.so) that
// is opened when something first asks for the device: a launch loads none of them. The module
// and the program share these declarations and no code: the module is built from this folder
// alone, and the program opens it with audioOutputModule() (platform/audio/AudioOutputModule.h).
#include <QtGlobal>

class QIODevice;

namespace cwaudio {

// One stream to the output, fed by the caller. Used on one thread, the one that made it.
class AudioSink
{
public:
    virtual ~AudioSink() = default;
    // Opens the stream; the device that takes what is written to it.
    virtual QIODevice *start() = 0;
    virtual void stop() = 0;
    virtual bool isStopped() const = 0;
    virtual qint64 bytesFree() const = 0;
    // Microseconds of the stream the device has played.
    virtual qint64 processedUSecs() const = 0;
    virtual void setVolume(double volume) = 0;
};

// The default output, for 16-bit samples at one rate and channel count.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // A stream that holds `bufferMs` of audio.
    virtual AudioSink *makeSink(int bufferMs, double volume) = 0;
};

// What the module offers.
struct AudioOutputEntry
{
    // The default output's preferred sample rate in Hz; -1 when there is no output.
    double (*defaultSampleRate)();
    // The default output for 16-bit samples at `rate` and `channels`; null when there is none
    // or it does not take them.
    AudioOutput *(*open)(int rate, int channels);
};

#define CW_AUDIO_OUTPUT_ENTRY "cw_audio_output_entry"

// The module's file name.
inline constexpr const char *kAudioOutputModule = "libcw_audio_output.so";

} // namespace cwaudio
