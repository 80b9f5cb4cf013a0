/*
 * Defines the player's log category, whose debug messages are off by default.
 */
#include "player/PlayerLog.h"

Q_LOGGING_CATEGORY(cwPlayer, "cw.player", QtInfoMsg)
