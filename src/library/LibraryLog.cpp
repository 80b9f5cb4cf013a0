/*
 * Defines the cw.library log category, with debug messages off by default.
 */
#include "library/LibraryLog.h"

Q_LOGGING_CATEGORY(cwLibrary, "cw.library", QtInfoMsg)
