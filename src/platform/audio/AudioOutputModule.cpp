/*
 * Opens the audio output module at the first call and returns that same result, an entry or null,
 * ever after.
 */
#include "platform/audio/AudioOutputModule.h"

#include "platform/PlatformLog.h"
#include "platform/TQProgramModule.h"

#include <QDebug>

namespace cwaudio {

const AudioOutputEntry *audioOutputModule()
{
    // The language runs this initialiser once, even when several threads arrive together; a null
    // is kept too, so a failed open is not retried.
    static const AudioOutputEntry *const entry = [] {
        QString why;
        const AudioOutputEntry *e = TQProgramModule::open<const AudioOutputEntry>(kAudioOutputModule,
                                                                                  CW_AUDIO_OUTPUT_ENTRY,
                                                                                  QStringLiteral("entry point"), &why);
        if (!e)
            qCWarning(cwPlatform).noquote() << "audio output unavailable:" << why;
        return e; // never closed: its sinks live as long as the program
    }();
    return entry;
}

} // namespace cwaudio
