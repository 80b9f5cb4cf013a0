#pragma once
// The sound device as the program uses it. The sound server's client library serves it from a
// module of its own (libcw_audio_output.so) that is opened when something first asks for the
// device: a launch loads none of it. The module and the program share these declarations and no
// code: the module is built from this folder alone, and the program opens it with
// audioOutputModule() (platform/audio/AudioOutputModule.h).
//
// The sound server may be missing when the program starts, and may go away and come back while it
// runs (a desktop restarts it after a crash, an update or a device change). The module keeps
// trying to reach it, quietly; a stream open when it goes is lost, and a new one is made once it is
// back.
#include <QtGlobal>
#include <functional>

namespace cwaudio {

// One stream to the output, fed by the caller. Used on one thread, the one that made it.
class AudioSink
{
public:
    virtual ~AudioSink() = default;
    // Opens the stream; false when the sound server is not there to take it.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isStopped() const = 0;
    // The stream was opened and the server has lost it (it went away): nothing more plays on it.
    virtual bool isLost() const = 0;
    // Bytes the stream takes now (none before the server has set it up).
    virtual qint64 bytesFree() const = 0;
    // Takes up to `len` bytes to play after what it holds; the bytes taken.
    virtual qint64 write(const char *data, qint64 len) = 0;
    // Microseconds of the stream the device has played.
    virtual qint64 processedUSecs() const = 0;
    virtual void setVolume(double volume) = 0;
    // Called on the server's own thread, which must not be kept waiting, each time the stream
    // asks for more bytes (bytesFree() has grown) and when the server loses it: the caller feeds
    // it then instead of looking often. Set before start().
    virtual void setRoomCallback(std::function<void()> callback) = 0;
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
    // The default output's sample rate in Hz; -1 when there is no output (no sound server).
    double (*defaultSampleRate)();
    // The default output for 16-bit samples at `rate` and `channels`, whether or not the server
    // is there now; null for a format no output takes.
    AudioOutput *(*open)(int rate, int channels);
    // True while the sound server is there. Asks nobody: cheap enough to look at often.
    bool (*serverThere)();
};

#define CW_AUDIO_OUTPUT_ENTRY "cw_audio_output_entry"

// The module's file name.
inline constexpr const char *kAudioOutputModule = "libcw_audio_output.so";

} // namespace cwaudio
