/*
 * Defines the network log category, with debug messages off by default.
 */
#include "net/NetLog.h"

Q_LOGGING_CATEGORY(cwNet, "cw.net", QtInfoMsg)
