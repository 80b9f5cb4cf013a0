/*
 * Defines the search logging category, with debug messages off by default.
 */
#include "search/SearchLog.h"

Q_LOGGING_CATEGORY(cwSearch, "cw.search", QtInfoMsg)
