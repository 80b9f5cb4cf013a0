#pragma once
// A local service with its slice routes for the player tests.
#include "platform/audio/NullAudioQueue.h"

class LocalService;
class SliceServer;

namespace localplayback {

// Starts the service and the slices on free ports, points the app at the service and plays
// into a device-less output queue at 96 kHz on the given clock. False when something failed.
bool start(LocalService &service, SliceServer &slices,
           cwaudio::NullAudioQueue::Clock clock = cwaudio::NullAudioQueue::Clock::Virtual);

} // namespace localplayback
