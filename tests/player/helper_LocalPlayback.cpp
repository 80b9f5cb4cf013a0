#include "helper_LocalPlayback.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

#include <QDir>

bool localplayback::start(LocalService &service, SliceServer &slices, cwaudio::NullAudioQueue::Clock clock)
{
    if (!QDir().mkpath(TQAppConfig::streamCachePath()))
        return false;
    cwaudio::NullAudioQueue::install(clock, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    if (!service.start(0) || !slices.listen() || SliceRoutes::install(service, slices) <= 0)
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}
