/*
 * Defines the cwTrace category, with warnings as its lowest default level.
 */
#include "platform/TQTrace.h"

Q_LOGGING_CATEGORY(cwTrace, "cw.trace", QtWarningMsg)
