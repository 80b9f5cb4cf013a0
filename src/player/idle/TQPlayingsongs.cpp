#include "player/idle/TQPlayingsongs.h"

TQPlayingsongs *TQPlayingsongs::sharedInstance()
{
    // Made once, whichever thread asks first.
    static TQPlayingsongs *instance = new TQPlayingsongs;
    return instance;
}
