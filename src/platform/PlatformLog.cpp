/*
 * Defines the shared logging category; its debug messages are off by default.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(cwPlatform, "cw.platform", QtInfoMsg)
