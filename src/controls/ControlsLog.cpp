/*
 * Defines the log category of the controls, with info as its lowest default level.
 */
#include "controls/ControlsLog.h"

Q_LOGGING_CATEGORY(cwControls, "cw.controls", QtInfoMsg)
