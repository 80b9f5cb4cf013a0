/*
 * Defines the log category for window code, with debug output off by default.
 */
#include "window/WindowLog.h"

Q_LOGGING_CATEGORY(cwWindow, "cw.window", QtInfoMsg)
