#pragma once
#include "platform/audio/module/AudioOutput.h"

namespace cwaudio {

// The audio output module, opened on first use through the program's library path (its run
// path); null, after one warning, when it cannot be opened.
const AudioOutputEntry *audioOutputModule();

} // namespace cwaudio
