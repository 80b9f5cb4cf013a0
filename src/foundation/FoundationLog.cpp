/*
 * Defines the cw.foundation logging category, which leaves out debug messages by default.
 */
#include "foundation/FoundationLog.h"

Q_LOGGING_CATEGORY(cwFoundation, "cw.foundation", QtInfoMsg)
