/*
 * Prepares the process for the player tests: cache folder and device-less output first, then the
 * local service, and last the app's base URL, which can be read only once the service has its
 * port.
 */
#include "helper_LocalPlayback.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "foundation/TQAppConfig.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "slices/SliceServer.h"

#include <QDir>

bool localplayback::start(LocalService &service, SliceServer &slices, cwaudio::NullAudioQueue::Clock clock)
{
    if (!QDir().mkpath(TQAppConfig::streamCachePath()))
        return false;
    cwaudio::NullAudioQueue::install(clock, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    if (!LocalServiceStack::start(service, slices))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}
