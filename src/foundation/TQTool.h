#pragma once
// The helpers the pages call by one name, TQTool::…, each concern in a class of its own: text
// metrics, the time and session, the stream cache's files (these three draw nothing), the plain
// views, the alerts, and the toasts and spinner. Code that draws nothing includes only the first
// three.
#include "foundation/TQAlerts.h"
#include "foundation/TQCacheFiles.h"
#include "foundation/TQSessionInfo.h"
#include "foundation/TQTextMetrics.h"
#include "foundation/TQToasts.h"
#include "foundation/TQViewFactory.h"

class TQTool : public TQViewFactory,
               public TQTextMetrics,
               public TQSessionInfo,
               public TQCacheFiles,
               public TQAlerts,
               public TQToasts
{};
