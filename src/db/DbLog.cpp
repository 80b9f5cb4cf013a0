/*
 * Defines the database logging category; debug messages are off by default.
 */
#include "db/DbLog.h"

Q_LOGGING_CATEGORY(cwDb, "cw.db", QtInfoMsg)
