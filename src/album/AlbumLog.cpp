/*
 * Defines the album's log category; its debug messages are off by default.
 */
#include "album/AlbumLog.h"

Q_LOGGING_CATEGORY(cwAlbum, "cw.album", QtInfoMsg)
