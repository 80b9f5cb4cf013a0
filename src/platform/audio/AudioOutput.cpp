#include "platform/audio/AudioOutput.h"

#include <QDebug>

#include <dlfcn.h>

namespace cwaudio {

const AudioOutputEntry *audioOutputModule()
{
    static const AudioOutputEntry *const entry = []() -> const AudioOutputEntry * {
        // Opened from here, inside the program: a bare name is looked up in the program's own
        // run path. Every symbol is bound now, so a module that does not fit fails here.
        void *handle = dlopen(kAudioOutputModule, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning().noquote() << "audio output unavailable:" << dlerror();
            return nullptr;
        }
        const auto function = reinterpret_cast<AudioOutputEntryFunction>(dlsym(handle, CW_AUDIO_OUTPUT_ENTRY));
        if (const AudioOutputEntry *e = function ? function() : nullptr)
            return e; // never closed: its sinks live as long as the program
        qWarning().noquote() << "audio output unavailable:" << kAudioOutputModule << "has no entry point";
        dlclose(handle);
        return nullptr;
    }();
    return entry;
}

} // namespace cwaudio
