#pragma once
// The composition root: the one place that makes the program's long-lived objects, once, in the
// order they stand on each other, and hands each what it needs. Each class's shared() (or
// sharedInstance()) answers the object made here; a test makes what it needs through the same
// make() functions, or through the program's launch (AppDelegate), which runs this.
#include "controls/TQRequestFeedback.h"

#include <memory>
#include <thread>

class TQMainWindowController;
class TQPlayerVC;

namespace TQAppObjects {
// What the launch owns beside the objects that live as long as the process.
struct Owned
{
    // Opens the database while the window is built: the first to read it (the player bar's
    // queue) waits for it only if it is not open by then.
    std::jthread databaseOpening;
    // The requests' spinner and login alert; one at a time.
    std::unique_ptr<TQRequestFeedback> requestFeedback;
};
// Everything the launch needs, up to the main window's controller (its window not built yet).
TQMainWindowController *make(Owned &owned);
// The player bar's controller and what it stands on: the queue (read from the database), the
// slice downloader and the playback session. The window calls it as it places the bar.
TQPlayerVC *makePlayer();
} // namespace TQAppObjects
