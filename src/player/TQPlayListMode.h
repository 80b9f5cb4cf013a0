#pragma once
#include <QtGlobal>

// How the play queue picks its next and previous entry.
enum TQPlayListMode : quint64 {
    TQPlayListModeSequence = 0,  // through the queue once, stop after the last entry
    TQPlayListModeRepeatAll = 1, // after the last entry start again at the first
    TQPlayListModeShuffle = 2,   // a random entry each time
    TQPlayListModeRepeatOne = 3, // the same entry again
};

// The mode button's cycle: 0, 1, 2, 3, 0.
inline quint64 TQPlayListModeNext(quint64 mode)
{
    return mode >= TQPlayListModeRepeatOne ? TQPlayListModeSequence : mode + 1;
}
