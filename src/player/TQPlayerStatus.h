#pragma once
#include <QtGlobal>

// The engine's status values.
enum TQPlayerStatus : quint64 {
    TQPlayerStatusStopped = 0,
    TQPlayerStatusPlaying = 1,
    TQPlayerStatusWaiting = 2,
    TQPlayerStatusPaused = 3,
    TQPlayerStatusFlushing = 4,
};

// "Playing or waiting": playing, waiting or flushing.
inline bool TQPlayerStatusIsPlayingOrWaiting(quint64 status)
{
    return status == TQPlayerStatusPlaying || status == TQPlayerStatusWaiting || status == TQPlayerStatusFlushing;
}
