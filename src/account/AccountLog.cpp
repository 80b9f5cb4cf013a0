/*
 * Defines the logging category the account code shares.
 */
#include "account/AccountLog.h"

// QtInfoMsg as threshold keeps debug messages off by default.
Q_LOGGING_CATEGORY(cwAccount, "cw.account", QtInfoMsg)
