/*
 * Defines the models' log category, with debug messages off by default.
 */
#include "models/ModelsLog.h"

Q_LOGGING_CATEGORY(cwModels, "cw.models", QtInfoMsg)
