#include "songlists/SonglistsLog.h"

Q_LOGGING_CATEGORY(cwSonglists, "cw.songlists", QtInfoMsg)
