/*
 * Defines the cwHome logging category, enabled from info level upwards by default.
 */
#include "home/HomeLog.h"

Q_LOGGING_CATEGORY(cwHome, "cw.home", QtInfoMsg)
